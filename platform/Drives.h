// Drive letters of the machine: type, volume information and sizes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Machine.h"
#include "Result.h"

namespace orla {

// root is "X:" or "X:\" (any case); a letter the machine lacks gives DriveType::NoRootDir.
DriveType GetDriveType(std::string_view root);

struct VolumeInfo {
    std::string label;
    std::string fileSystem;
};
// Fails when the drive is missing or has no medium.
Result<VolumeInfo> GetVolumeInformation(std::string_view root);

struct SpaceInfo {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
};
// size_mb rule: total = size_mb MiB, free = total - bytes stored under the drive folder;
// without size_mb, the host file system's figures. Fails when the drive is missing or has no medium.
Result<SpaceInfo> GetDiskFreeSpace(std::string_view root);

// The letters the machine has, in order ("CEX").
std::string LogicalDrives();

}  // namespace orla
