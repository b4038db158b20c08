// Reading the small description files of the media and the program (language files, Lang.List, number
// files) with a size bound, so that a damaged or foreign file of any size cannot exhaust memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Result.h"

// Far above any real file of their kind.
constexpr std::size_t kLanguageFileLimit = 4u << 20;  // one language's texts, UTF-16
constexpr std::size_t kMediaTextLimit = 1u << 20;     // single-byte text: Lang.List, SSRD.dat, number files

// The bytes of the file, unchanged. A file larger than limit is not read at all (nothing half-parsed): it
// fails as an unreadable file does, and one line on standard error names it, since unlike a missing file
// it means a damaged medium.
orla::Result<std::string> ReadMediaFile(std::string_view path, std::size_t limit);
