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
        std::string rest(line);
        for (size_t at; (at = rest.find(kKey)) != std::string::npos;) rest.erase(at, kKey.size());
        number = LeadingNumber(rest);
    }
    return number;
}
