// Reading the numbers and prefixes of command-line arguments and option-file lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sekto {

bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The text after the first n characters; empty when there are no more.
std::string_view After(std::string_view text, std::size_t n);

// The decimal digits at the start of text up to the first non-digit (none: 0), modulo 2^32.
std::uint32_t Digits(std::string_view text);

// An optionally signed decimal number at the start of text (leading blanks skipped; none: 0).
std::int64_t Number(std::string_view text);

// A drive number read as Number reads it; no value when there are no digits, the number is negative or
// it does not fit an int, since such a text names no drive (wrapping it would name another one).
std::optional<int> DriveNumber(std::string_view text);

// A hexadecimal number at the start of text (leading blanks and a "0x" skipped), of at most maxDigits
// digits, modulo 2^32; no value when no hexadecimal digit is there.
std::optional<std::uint32_t> Hex(std::string_view text, std::size_t maxDigits = SIZE_MAX);
// The same, with no digits counting as 0.
inline std::uint32_t HexOrZero(std::string_view text, std::size_t maxDigits = SIZE_MAX) {
    return Hex(text, maxDigits).value_or(0);
}

// A decimal fraction at the start of text (none: 0).
float Fraction(std::string_view text);

}  // namespace sekto
