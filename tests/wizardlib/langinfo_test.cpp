// The language table: culture names, canonical codes, reading direction and the fixed code order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizardlib/OrlaLangInfo.h"

namespace {

// One input string and the code expected for it, empty when it maps to nothing.
struct Mapping {
    const char* from;
    const char* to;
};

// Matching is exact and upper-case, so "en-US" fails. Codes do not always equal the culture's
// country part, for example DE-DE gives GR.
TEST(OrlaLangInfoTest, CultureToCode) {
    const Mapping cases[] = {
        {"EN-US", "US"},
        {"DE-DE", "GR"},
        {"EL-GR", "GK"},
        {"HE-IL", "IL"},
        {"DA-DK", "DK"},
        {"SV-SE", "SE"},
        {"JA-JP", "JP"},
        {"KO-KR", "KR"},
        {"ZH-CN", "CH"},
        {"ZH-TW", "TW"},
        {"ZH-HK", "TZ"},
        {"ES-ES", "SP"},
        {"NB-NO", "NO"},
        {"AR-SA", "AR"},
        {"CS-CZ", "CS"},
        {"PT-PT", "PT"},
        // Callers upper-case first; other cultures and the codes themselves map to nothing.
        {"en-US", ""},
        {"PT-BR", ""},
        {"ES-MX", ""},
        {"US", ""},
        {"LA", ""},
        {"BR", ""},
        {"", ""},
    };
    for (const Mapping& c : cases) EXPECT_EQ(OrlaLangInfo::CultureToCode(c.from), c.to) << c.from;
}

// SP gives LA because the first row holding SP is LA's row. LA itself is not a canonical name and
// gives "".
TEST(OrlaLangInfoTest, CanonicalToCodeTakesTheFirstRowOfTheTable) {
    const Mapping cases[] = {{"SP", "LA"}, {"US", "US"}, {"GR", "GR"}, {"BR", "BR"},
                             {"LA", ""},   {"ENG", ""},  {"", ""}};
    for (const Mapping& c : cases) EXPECT_EQ(OrlaLangInfo::CanonicalToCode(c.from), c.to) << c.from;
}

// 1 is right-to-left (IL, AR), 0 is any other listed code, and 2 is anything unlisted, including
// lower-case "ar" and "".
TEST(OrlaLangInfoTest, ClassifyLanguage) {
    const struct {
        const char* code;
        int direction;
    } cases[] = {{"IL", 1}, {"AR", 1}, {"LA", 0}, {"BR", 0}, {"US", 0}, {"ENG", 2}, {"ar", 2}, {"", 2}};
    for (const auto& c : cases) EXPECT_EQ(OrlaLangInfo::ClassifyLanguage(c.code), c.direction) << c.code;
}

// Existing entries stay in front. The 29 codes follow in table order, not sorted.
TEST(OrlaLangInfoTest, ListCodesAppendsAllCodesInTableOrder) {
    std::vector<std::string> list{"kept"};
    OrlaLangInfo::ListCodes(list);
    const std::vector<std::string> expected{"kept", "AR", "NO", "SE", "RU", "IL", "FI", "TW", "PT", "GK",
                                            "CH",   "BG", "JP", "LA", "TZ", "KR", "DK", "SK", "IT", "GR",
                                            "FR",   "PL", "HU", "RO", "SP", "TR", "NL", "US", "CS", "BR"};
    EXPECT_EQ(list, expected);
}

}  // namespace
