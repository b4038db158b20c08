// The lines of the option file: "#KEYWORD:value" sets a field of the UIA or UIA53 record.
#pragma once

#include <string_view>

#include "UiaLayout.h"

namespace sekto {

// Applies the keyword the line begins with (case ignored) to the records; false when it begins with none.
bool ApplyOptionLine(UiaRecord& uia, Uia53Record& uia53, std::string_view line);

}  // namespace sekto
