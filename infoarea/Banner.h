// The banner line with the program's version and build date.
#pragma once

namespace sekto {

void PrintBanner();

}  // namespace sekto
