/*
 * Prints the banner line; kVersion 13 shows as "1.0013", followed by the compile date and time.
 */
#include "Banner.h"

#include <cstdio>

namespace sekto {

namespace {
constexpr int kVersion = 13;
}

void PrintBanner() {
    std::printf("     --->  Sekto Version 1.%04d (WPE) Built %s %s  <---\n", kVersion, __DATE__, __TIME__);
}

}  // namespace sekto
