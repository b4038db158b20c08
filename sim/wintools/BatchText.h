// Running through a batch file's text line by line from a byte offset, as the interpreter keeps its place
// in a running batch file, and finding its labels.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace orla::sim {

struct TextLine {
    std::string_view text;  // without its CR LF or LF
    std::size_t next;       // the offset of the line after it; past the end after the last line
};
// The line that starts at offset at (at most the text's size).
TextLine LineAt(std::string_view text, std::size_t at);

// The offset of the line after ":label" (case ignored; the label is the first word after the colon). The
// search runs from offset from to the end, then from the top; no value when no line carries the label.
std::optional<std::size_t> FindLabel(std::string_view text, std::size_t from, std::string_view label);

}  // namespace orla::sim
