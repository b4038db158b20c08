// The checks of the media selection: the source's size and the target's capacity.
#pragma once

#include <cstdint>
#include <string>

namespace mediant {

// The size of PRELOAD\BASE*.WIM under the source root, all matches added up, in whole MB; megabytes 0 and
// the error code for the box "Can't query BASE wim size, error=%d" when nothing matched or the search failed.
struct RequiredSize {
    int megabytes = 0;
    int error = 0;
};
RequiredSize QueryRequiredSize(const std::string& sourceRoot);

// The target volume's total bytes shifted right by 20; 0 when the query fails (no medium, no drive).
std::uint64_t TargetCapacityMb(const std::string& targetDrive);

// The stick is large enough: at least 7600 MB and at least the required size + 500 MB, both compared
// unsigned as the creator always did.
bool CapacityEnough(std::uint64_t capacityMb, int requiredMb);

}  // namespace mediant
