/*
 * Picks the language codes out of a list of installed languages. Only lines between the opening
 * and the closing heading count; type lines, fallback lines and empty lines are skipped. Each
 * remaining line is read as a culture name and mapped through OrlaLangInfo::CultureToCode.
 */
#include "LangList.h"

#include <algorithm>
#include <cctype>

#include "OrlaLangInfo.h"
#include "TextLines.h"
#include "platform/IniFile.h"

namespace {

bool Contains(std::string_view line, std::string_view part) {
    return line.find(part) != std::string_view::npos;
}

// The code of a list line: its first five characters, upper-cased, as a culture name.
std::string CodeOfLine(std::string_view line) {
    // A line such as "de-de ..." is trimmed, cut to "de-de" and upper-cased to "DE-DE"; a culture
    // with no code maps to empty and is dropped below.
    std::string culture(orla::TrimWhiteSpace(line).substr(0, 5));
    for (char& c : culture) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return OrlaLangInfo::CultureToCode(culture);
}

}  // namespace

std::vector<std::string> ParseLangList(std::string_view text) {
    std::vector<std::string> codes;
    bool inList = false;
    for (std::string_view line : SplitTextLines(text)) {
        if (!inList) {
            // The heading line itself is never read as a language; without the heading nothing is
            // collected and the result is "US" alone.
            inList = Contains(line, "The installed languages are");
            continue;
        }
        if (Contains(line, "The default system UI language is")) break;
        if (Contains(line, "Type:") || Contains(line, "Fallback") || line.empty()) continue;
        std::string code = CodeOfLine(line);
        if (!code.empty()) codes.push_back(std::move(code));
    }
    if (std::find(codes.begin(), codes.end(), "US") == codes.end()) codes.emplace_back("US");
    return codes;
}
