#include "Numbers.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace sekto {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string_view After(std::string_view text, std::size_t n) {
    return text.size() > n ? text.substr(n) : std::string_view{};
}

std::uint32_t Digits(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

std::int64_t Number(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

std::optional<std::uint32_t> Hex(std::string_view text, std::size_t maxDigits) {
    text = SkipBlanks(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0)
        text.remove_prefix(2);
    std::uint32_t value = 0;
    std::size_t count = 0;
    for (; count < text.size() && count < maxDigits && HexDigit(text[count]) >= 0; ++count)
        value = value << 4 | static_cast<std::uint32_t>(HexDigit(text[count]));
    if (count == 0) return std::nullopt;
    return value;
}

float Fraction(std::string_view text) { return std::strtof(std::string(text).c_str(), nullptr); }

}  // namespace sekto
