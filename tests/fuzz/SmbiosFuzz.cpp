// Fuzzes the SMBIOS walk: the first two bytes are the version, the rest is the structure table.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "wizardlib/SmbiosWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // A table of its own, so that AddressSanitizer catches any read past its end.
    const std::vector<std::uint8_t> table(data + 2, data + size);
    WalkSmbios(std::span<const std::uint8_t>(table), data[0], data[1]);
    return 0;
}
