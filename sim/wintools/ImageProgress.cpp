/*
 * Prints the missing "Image, N%" lines. Because printed_ starts at -1, the first Reach(0) prints
 * 0%, and each later call prints only the percents not yet printed.
 */
#include "sim/wintools/ImageProgress.h"

#include <algorithm>
#include <cstdio>

#include "sim/wintools/Console.h"

namespace orla::sim {

void PercentLines::Reach(int percent) {
    for (percent = std::min(percent, 100); printed_ < percent;)
        WriteLine(stdout, "Image, " + std::to_string(++printed_) + "%, " + phase_);
}

void PercentLines::ReachBytes(std::uint64_t done, std::uint64_t total) {
    if (total == 0) return;
    // 128 bits, so that no byte count overflows when multiplied.
    const auto percent = static_cast<unsigned __int128>(std::min(done, total)) * 100 / total;
    // For example, done 7 of total 7 gives 100, which is held at 99.
    Reach(static_cast<int>(std::min<unsigned __int128>(percent, 99)));
}

}  // namespace orla::sim
