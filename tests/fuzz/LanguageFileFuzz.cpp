// Fuzzes the language file parser with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "wizardlib/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ParseLanguageFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
