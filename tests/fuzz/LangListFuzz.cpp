// Fuzzes the Lang.List parser: whatever the text, the list ends up holding "US".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wizardlib/LangList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto codes = ParseLangList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (std::find(codes.begin(), codes.end(), "US") == codes.end()) std::abort();
    return 0;
}
