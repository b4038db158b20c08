// Reading a batch file whole, bounded in size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace orla::sim {

// The largest batch file the interpreter reads, far above any real one; a larger file runs no line at all.
constexpr std::size_t kLargestBatchFile = 16 * 1024 * 1024;

// The file's bytes; an error with the message to show when it cannot be read or is larger than
// kLargestBatchFile (only that much and one byte more is ever read).
Result<std::string> ReadBatchFile(std::string_view path);

}  // namespace orla::sim
