// Fuzzes the lines of Sekto32's option file: each line of the input is applied to the records as the file's
// reading hands it over. A line that begins with no keyword must leave both records as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "infoarea/OptionLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    sekto::UiaRecord uia{};
    sekto::Uia53Record uia53{};
    std::fill(uia.begin(), uia.end(), 0xA5);
    std::fill(uia53.begin(), uia53.end(), 0x5A);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        const sekto::UiaRecord uiaBefore = uia;
        const sekto::Uia53Record uia53Before = uia53;
        const bool applied = sekto::ApplyOptionLine(uia, uia53, line);
        if (applied && line.front() != '#') std::abort();
        if (!applied && (uia != uiaBefore || uia53 != uia53Before)) std::abort();
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return 0;
}
