// Builds SMBIOS structure tables for tests: formatted areas and string sets byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orla::test {

using Bytes = std::vector<std::uint8_t>;

// One structure: type, length of the formatted area (header included), handle, the given formatted bytes
// after the header (padded with zeros to the length), then the strings and the closing NUL.
inline Bytes SmbiosStructure(std::uint8_t type, std::uint8_t length, const Bytes& formatted,
                             const std::vector<std::string>& strings) {
    Bytes out{type, length, 0x00, 0x01};
    out.insert(out.end(), formatted.begin(), formatted.end());
    out.resize(length, 0);
    for (const std::string& s : strings) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    if (strings.empty()) out.push_back(0);
    out.push_back(0);
    return out;
}

// A System Information structure (type 1) of the 2.4 layout, 0x1B bytes, whose SKU Number index is sku.
inline Bytes SystemInformation(std::uint8_t sku, const std::vector<std::string>& strings) {
    Bytes formatted(0x1B - 4, 0);
    formatted[0x19 - 4] = sku;
    return SmbiosStructure(1, 0x1B, formatted, strings);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace orla::test
