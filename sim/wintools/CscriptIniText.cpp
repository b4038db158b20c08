/*
 * Edits INI text line by line: the text is split into lines without their line ends, one scan
 * finds where the entry goes, and the lines are joined again with CR LF after each.
 */
#include "sim/wintools/CscriptIniText.h"

#include <optional>
#include <vector>

#include "platform/IniFile.h"

namespace orla::sim {

namespace {

// An empty text gives no lines, a final newline adds no empty line, and a last line without a
// newline is kept.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimWhiteSpace(line);
    const size_t close = line.find(']');
    // A line like "[a]x" still names section "a"; text after the ']' is ignored.
    if (!line.starts_with('[') || close == std::string_view::npos) return std::nullopt;
    return TrimWhiteSpace(line.substr(1, close - 1));
}

bool HoldsKey(std::string_view line, std::string_view key) {
    const size_t equals = line.find('=');
    return equals != std::string_view::npos && EqualsNoCase(TrimWhiteSpace(line.substr(0, equals)), key);
}

}  // namespace

std::string SetIniEntry(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::vector<std::string> lines;
    for (std::string_view line : Lines(text)) lines.emplace_back(line);
    const std::string entry = std::string(key) + "=" + std::string(value);

    // at stays at lines.size() when no section matches, which later means the section is added.
    size_t at = lines.size();  // the line the entry takes, or is put after
    bool replace = false;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (std::optional<std::string_view> name = SectionName(lines[i])) {
            // A header after the matching section ends the scan, so only the first section of that
            // name is searched; a later duplicate is never reached.
            if (inSection) break;
            inSection = EqualsNoCase(*name, section);
            if (inSection) at = i;
        } else if (inSection && HoldsKey(lines[i], key)) {
            at = i;
            replace = true;
            break;
        } else if (inSection && !TrimWhiteSpace(lines[i]).empty()) {
            at = i;
        }
    }
    if (replace)
        lines[at] = entry;
    else if (at < lines.size())
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, entry);
    else
        lines.insert(lines.end(), {"[" + std::string(section) + "]", entry});

    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

}  // namespace orla::sim
