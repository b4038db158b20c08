// Product language codes: the fixed code table, culture-name mapping and reading direction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class OrlaLangInfo {
  public:
    // Reading direction of a code, as ClassifyLanguage reports it.
    static constexpr int kLeftToRight = 0;
    static constexpr int kRightToLeft = 1;
    static constexpr int kUnknownDirection = 2;

    // The code of an upper-case culture name ("EN-US" gives "US"); empty when the name is unknown.
    static std::string CultureToCode(std::string_view culture);
    // 0 left to right, 1 right to left, 2 for a string that is no product code.
    static int ClassifyLanguage(std::string_view code);
    // The first code of the table whose canonical code equals the argument ("SP" gives "LA").
    static std::string CanonicalToCode(std::string_view canonical);
    // Appends every product code, in table order.
    static void ListCodes(std::vector<std::string>& list);
};
