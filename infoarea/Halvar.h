// The Halvar source server as the reports show it: the long name, a dotted address or the short name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "UiaLayout.h"

namespace sekto {

using HalvarAddress = std::array<int, 4>;
std::variant<std::string, HalvarAddress> HalvarSource(const UiaRecord& uia);

}  // namespace sekto
