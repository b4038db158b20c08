/*
 * Chooses the Halvar source the reports show: a non-empty long name, else the server name unless
 * it begins with "IP" in any case, else four address bytes.
 */
#include "Halvar.h"

#include "Numbers.h"
#include "RecordFields.h"

namespace sekto {

std::variant<std::string, HalvarAddress> HalvarSource(const UiaRecord& uia) {
    std::string longName = ReadText(uia, uia::kLongHalvar);
    if (!longName.empty()) return longName;
    std::string server = ReadText(uia, uia::kHalvarServer);
    if (!StartsWithNoCase(server, "IP")) return server;
    HalvarAddress address{};
    for (std::size_t i = 0; i < address.size(); ++i) address[i] = uia[uia::kHalvarAddress + i];
    return address;
}

}  // namespace sekto
