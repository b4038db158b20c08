/*
 * Reads the leading number of an argument or option-file line as decimal, signed decimal, a drive
 * number, hexadecimal or a fraction, and also gives a case-blind prefix test and a tail helper.
 * Number and DriveNumber share ScanNumber, which skips blanks and a sign and adds up digits while
 * noting when they pass 64 bits. Number keeps the wrapped value and DriveNumber rejects it. Every
 * reader stops at the first character it cannot use and ignores whatever follows.
 */
#include "Numbers.h"

#include <cctype>
#include <climits>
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

// An optionally signed decimal number as written: its digits taken modulo 2^64, and whether they were more.
struct SignedDigits {
    bool negative = false;
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
    bool overflow = false;
};

SignedDigits ScanNumber(std::string_view text) {
    SignedDigits number;
    text = SkipBlanks(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    for (char c : text) {
        if (!IsDigit(c)) break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checked before the multiply: magnitude*10+digit exceeds UINT64_MAX exactly when
        // magnitude > (UINT64_MAX-digit)/10. Example: 1844674407370955161 followed by 6 sets
        // overflow; followed by 5 it fits.
        if (number.magnitude > (UINT64_MAX - digit) / 10) number.overflow = true;
        number.magnitude = number.magnitude * 10 + digit;
        ++number.digits;
    }
    return number;
}

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // A prefix longer than the text never matches; an empty prefix matches any text.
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
    const SignedDigits number = ScanNumber(text);
    // The value is negated in unsigned arithmetic and then converted, so "-5" becomes 2^64-5 and
    // converts back to -5, and "-0" gives 0.
    return static_cast<std::int64_t>(number.negative ? 0 - number.magnitude : number.magnitude);
}

std::optional<int> DriveNumber(std::string_view text) {
    const SignedDigits number = ScanNumber(text);
    if (number.digits == 0 || number.overflow || number.magnitude > INT_MAX) return std::nullopt;
    // "-0" is accepted as drive 0 and "+3" as drive 3; "-3", "" and "abc" give no value.
    if (number.negative && number.magnitude != 0) return std::nullopt;
    return static_cast<int>(number.magnitude);
}

std::optional<std::uint32_t> Hex(std::string_view text, std::size_t maxDigits) {
    text = SkipBlanks(text);
    // The "0x" is dropped only when a hex digit follows it, so "0x" alone or "0xg" reads as the
    // single digit 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0)
        text.remove_prefix(2);
    std::uint32_t value = 0;
    std::size_t count = 0;
    // maxDigits counts digits after any "0x": "12345" with 4 gives 0x1234. Past eight digits the
    // shift drops the high bits.
    for (; count < text.size() && count < maxDigits && HexDigit(text[count]) >= 0; ++count)
        value = value << 4 | static_cast<std::uint32_t>(HexDigit(text[count]));
    if (count == 0) return std::nullopt;
    return value;
}

// The view is copied into a string because strtof needs a terminated string; text that does not
// parse gives 0.
float Fraction(std::string_view text) { return std::strtof(std::string(text).c_str(), nullptr); }

}  // namespace sekto
