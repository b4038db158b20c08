// The reviewable source of one language (UTF-8 text, one "ItemNN=text" a line) and the UTF-16LE language
// file the wizards read, made from it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "resources/TextItems.h"

namespace orla::resources {

using LanguageTexts = std::map<int, std::string>;  // text number -> UTF-8 text

// Reads a source: blank lines and lines starting with '#' are skipped, every other line is ItemNN=text.
// Fails, naming the line, on anything else, on a number given twice or outside kTextItems, on a text that
// breaks CheckText, and when a number of kTextItems is missing.
Result<LanguageTexts> ReadLanguageSource(std::string_view source);

// Why a text cannot be shown as item `item` of kind `kind`, or empty when it can: it must be valid UTF-8,
// not empty, without control characters, without white space at either end (the wizards trim it), fit the
// width of its kind, and hold "00" exactly once where the program puts a number there.
std::string CheckText(const TextItem& item, std::string_view text);

// Width of a UTF-8 text in character cells: East Asian wide and full-width characters take two.
int CellWidth(std::string_view text);

// The language file: a byte-order mark and a comment line (the first line's entry would be lost behind
// the mark), a section header, then ItemNN=text lines, CR LF, UTF-16LE.
std::string EncodeLanguageFile(std::string_view code, const LanguageTexts& texts);

}  // namespace orla::resources
