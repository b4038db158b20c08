/*
 * Walks a batch file's text by byte offsets. LineAt gives one line and the offset of the next, and
 * FindLabel scans lines with it, first onward from an offset and then from the top.
 */
#include "sim/wintools/BatchText.h"

#include "platform/IniFile.h"
#include "sim/wintools/CmdParse.h"

namespace orla::sim {

TextLine LineAt(std::string_view text, std::size_t at) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // For the text ab CR LF cd, the line at 0 is "ab" with next 4, and the line at 4 is "cd" with
    // next 7, one past the size.
    return {line, end + 1};
}

std::optional<std::size_t> FindLabel(std::string_view text, std::size_t from, std::string_view label) {
    const auto search = [&](std::size_t at, std::size_t end) -> std::optional<std::size_t> {
        while (at < end) {
            const TextLine line = LineAt(text, at);
            const std::string_view trimmed = TrimLeft(line.text);
            // Leading blanks are skipped and only the first word after the colon is compared,
            // ignoring case, so "  :Done now" matches the label done.
            if (!trimmed.empty() && trimmed.front() == ':' &&
                EqualsNoCase(FirstToken(trimmed.substr(1)).first, label))
                return line.next;
            at = line.next;
        }
        return std::nullopt;
    };
    if (auto found = search(from, text.size())) return found;
    // The second pass covers only the lines before from.
    return search(0, from);
}

}  // namespace orla::sim
