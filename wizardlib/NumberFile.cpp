#include "NumberFile.h"

#include <string>

#include "TextLines.h"

int ParseNumberFile(std::string_view text) {
    const auto lines = SplitTextLines(text);
    return lines.empty() ? 0 : LeadingNumber(lines.back());
}

int ParseNumberOfDiscs(std::string_view text) {
    constexpr std::string_view kKey = "NumberOfDiscs=";
    int number = 0;
    for (std::string_view line : SplitTextLines(text)) {
        if (line.find(kKey) == std::string_view::npos) continue;
        // One pass over the line as read: the pieces around the occurrences, joined, may spell the key
        // again, and that stays.
        std::string rest;
        for (size_t at; (at = line.find(kKey)) != std::string_view::npos;
             line.remove_prefix(at + kKey.size()))
            rest += line.substr(0, at);
        rest += line;
        number = LeadingNumber(rest);
    }
    return number;
}
