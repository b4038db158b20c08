// Fuzzes the parsers of number files (UPSIZE.INI) and of the disc count in SSRD.dat.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wizardlib/NumberFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Numbers are read without a sign, so neither can come out negative.
    if (ParseNumberFile(text) < 0 || ParseNumberOfDiscs(text) < 0) std::abort();
    return 0;
}
