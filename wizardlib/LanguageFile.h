// The parser of one UTF-16LE language file: entry names and texts, in file order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LanguageEntry {
    std::string name;  // UTF-8, as written before the first '=' (a byte-order mark stays part of it)
    std::string text;  // UTF-8, everything after the first '='
};

// Reads the bytes as little-endian 16-bit characters (an odd trailing byte is ignored), splits them at line
// feeds, trims white space at both ends of each line and returns every line whose first '=' is not at its
// start. Later entries of the same name follow earlier ones; the caller keeps the last.
std::vector<LanguageEntry> ParseLanguageFile(std::string_view bytes);
