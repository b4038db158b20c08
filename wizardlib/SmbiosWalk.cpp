#include "SmbiosWalk.h"

#include <optional>

#include "platform/CodePage.h"

namespace {

constexpr std::uint8_t kSystemInformation = 1;
constexpr size_t kHeaderLength = 4;  // type, length, handle
constexpr size_t kSkuNumberOffset = 0x19;

// Offset just past the string set that starts at position (the set ends with an empty string); none when
// the set runs past the end of the table.
std::optional<size_t> EndOfStrings(std::span<const std::uint8_t> table, size_t position) {
    for (size_t i = position; i + 1 < table.size(); ++i)
        if (table[i] == 0 && table[i + 1] == 0) return i + 2;
    return std::nullopt;
}

// String number index (1-based) of the set that starts at position; none when the set holds fewer strings.
std::optional<std::string> StringAt(std::span<const std::uint8_t> table, size_t position, unsigned index) {
    for (unsigned number = 1; position < table.size() && table[position] != 0; ++number) {
        size_t end = position;
        while (end < table.size() && table[end] != 0) ++end;
        if (end == table.size()) return std::nullopt;  // unterminated string
        if (number == index)
            return std::string(reinterpret_cast<const char*>(table.data() + position), end - position);
        position = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string WalkSmbios(std::span<const std::uint8_t> table, int majorVersion, int minorVersion) {
    size_t position = 0;
    for (;;) {
        if (table.size() - position < kHeaderLength) return {};
        const std::uint8_t type = table[position];
        const size_t length = table[position + 1];
        if (length < kHeaderLength || length > table.size() - position) return {};
        if (type == kSystemInformation) break;
        auto next = EndOfStrings(table, position + length);
        if (!next) return {};
        position = *next;
    }
    const bool hasSkuNumber = majorVersion > 2 || (majorVersion == 2 && minorVersion >= 4);
    const size_t length = table[position + 1];
    if (!hasSkuNumber || length <= kSkuNumberOffset) return {};
    const std::uint8_t index = table[position + kSkuNumberOffset];
    if (index == 0) return {};
    auto sku = StringAt(table, position + length, index);
    return sku ? orla::Cp1252ToUtf8(*sku) : std::string();
}
