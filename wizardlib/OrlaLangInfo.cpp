/*
 * Maps between product language codes, culture names and canonical codes by scanning one constant
 * table, and reports each code's reading direction. Every lookup walks the table from the top and
 * returns the first matching row, so row order decides which row wins when several match and the
 * order ListCodes gives. Nothing is kept between calls.
 */
#include "OrlaLangInfo.h"

#include <array>

namespace {

struct LanguageRow {
    std::string_view code;
    std::string_view canonical;
    std::string_view culture;  // empty: no culture name maps to the code
    bool rightToLeft;
};

// The order is part of the behaviour: ListCodes enumerates it and CanonicalToCode takes the first match.
constexpr std::array<LanguageRow, 29> kLanguages{{
    {"AR", "AR", "AR-SA", true},  {"NO", "NO", "NB-NO", false}, {"SE", "SE", "SV-SE", false},
    {"RU", "RU", "RU-RU", false}, {"IL", "IL", "HE-IL", true},  {"FI", "FI", "FI-FI", false},
    {"TW", "TW", "ZH-TW", false}, {"PT", "PT", "PT-PT", false}, {"GK", "GK", "EL-GR", false},
    {"CH", "CH", "ZH-CN", false}, {"BG", "BG", "BG-BG", false}, {"JP", "JP", "JA-JP", false},
    {"LA", "SP", "", false},      {"TZ", "TZ", "ZH-HK", false}, {"KR", "KR", "KO-KR", false},
    {"DK", "DK", "DA-DK", false}, {"SK", "SK", "SK-SK", false}, {"IT", "IT", "IT-IT", false},
    {"GR", "GR", "DE-DE", false}, {"FR", "FR", "FR-FR", false}, {"PL", "PL", "PL-PL", false},
    {"HU", "HU", "HU-HU", false}, {"RO", "RO", "RO-RO", false}, {"SP", "SP", "ES-ES", false},
    {"TR", "TR", "TR-TR", false}, {"NL", "NL", "NL-NL", false}, {"US", "US", "EN-US", false},
    {"CS", "CS", "CS-CZ", false}, {"BR", "BR", "", false},
}};

}  // namespace

std::string OrlaLangInfo::CultureToCode(std::string_view culture) {
    // This guard is needed because the LA and BR rows have an empty culture; without it an empty
    // name would match LA and return "LA".
    if (culture.empty()) return {};
    for (const LanguageRow& row : kLanguages)
        if (row.culture == culture) return std::string(row.code);
    return {};
}

int OrlaLangInfo::ClassifyLanguage(std::string_view code) {
    // Comparison is exact: only the AR and IL rows are right to left, and any other string,
    // including lower-case codes, gets kUnknownDirection.
    for (const LanguageRow& row : kLanguages)
        if (row.code == code) return row.rightToLeft ? kRightToLeft : kLeftToRight;
    return kUnknownDirection;
}

std::string OrlaLangInfo::CanonicalToCode(std::string_view canonical) {
    for (const LanguageRow& row : kLanguages)
        if (row.canonical == canonical) return std::string(row.code);
    return {};
}

void OrlaLangInfo::ListCodes(std::vector<std::string>& list) {
    // The list is not cleared first, so entries already in it stay and the 29 codes follow them.
    for (const LanguageRow& row : kLanguages) list.emplace_back(row.code);
}
