#include "CreatorChecks.h"

#include <limits>

#include "platform/Drives.h"
#include "platform/Files.h"

namespace mediant {

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;
constexpr std::uint64_t kSmallestStickMb = 7600;
constexpr std::int64_t kHeadroomMb = 500;
// The system's codes for the search's end: nothing matched, or the matches were read to the end.
constexpr int kFileNotFound = 2;
constexpr int kNoMoreFiles = 18;

}  // namespace

RequiredSize QueryRequiredSize(const std::string& sourceRoot) {
    const std::vector<orla::FindEntry> parts = orla::FindFiles(sourceRoot + "\\PRELOAD\\BASE*.WIM");
    if (parts.empty()) return {0, kFileNotFound};
    std::uint64_t bytes = 0;
    for (const orla::FindEntry& part : parts) bytes += part.size;
    const std::uint64_t megabytes = bytes / kMegabyte;
    if (megabytes == 0) return {0, kNoMoreFiles};
    // No recovery image comes near this; the figure only must never turn negative.
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    return {static_cast<int>(megabytes < kLargest ? megabytes : kLargest), 0};
}

std::uint64_t TargetCapacityMb(const std::string& targetDrive) {
    const orla::Result<orla::SpaceInfo> space = orla::GetDiskFreeSpace(targetDrive);
    return space ? space->totalBytes >> 20 : 0;
}

bool CapacityEnough(std::uint64_t capacityMb, int requiredMb) {
    // A negative sum turns huge when compared unsigned, so it is never enough.
    const auto needed = static_cast<std::uint64_t>(static_cast<std::int64_t>(requiredMb) + kHeadroomMb);
    return capacityMb >= kSmallestStickMb && capacityMb >= needed;
}

}  // namespace mediant
