// Fuzzes Sekto32's number reading against plain reference readings: digits modulo 2^32, signed numbers
// modulo 2^64, and drive numbers, which never wrap. The first byte chooses the most hex digits read.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "infoarea/Numbers.h"

namespace {

using namespace sekto;

void Check(bool holds) {
    if (!holds) std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The sign and the digits of an optionally signed number after leading blanks, leading zeros left out.
struct Written {
    bool negative = false;
    std::string_view digits;
    bool any = false;
};

Written Read(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    Written written;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        written.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < text.size() && IsDigit(text[end])) ++end;
    written.any = end > 0;
    std::size_t start = 0;
    while (start < end && text[start] == '0') ++start;
    written.digits = text.substr(start, end - start);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t maxDigits = data[0] % 10;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::uint32_t digits = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
    }
    Check(Digits(text) == digits);

    const Written written = Read(text);
    std::uint64_t magnitude = 0;
    for (char c : written.digits) magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    Check(static_cast<std::uint64_t>(Number(text)) == (written.negative ? 0 - magnitude : magnitude));

    // A drive number is there exactly when the number is written and lies in 0..INT_MAX, whatever its length.
    const std::string_view intMax = "2147483647";
    const bool fits = written.digits.size() < intMax.size() ||
                      (written.digits.size() == intMax.size() && written.digits <= intMax);
    const bool valid = written.any && fits && (!written.negative || written.digits.empty());
    const std::optional<int> drive = DriveNumber(text);
    Check(drive.has_value() == valid);
    if (drive) Check(static_cast<std::uint64_t>(*drive) == magnitude);

    if (const std::optional<std::uint32_t> hex = Hex(text, maxDigits))
        Check(maxDigits > 0 && (maxDigits >= 8 || *hex < (std::uint32_t{1} << (4 * maxDigits))));
    (void)Fraction(text);
    (void)After(text, maxDigits);
    (void)StartsWithNoCase(text, After(text, maxDigits));
    return 0;
}
