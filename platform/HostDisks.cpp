// The host's whole disks in the order physical drive numbers take them.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "RawDisk.h"

namespace orla {

// Block devices whose names start with loop, ram or zram are left out, and the rest are sorted by
// name, so drive 0 is the first in byte order (nvme0n1 before sda). An unreadable /sys/block gives
// an empty list, and then every number fails with ENOENT.
Result<std::string> HostDiskName(int diskNumber) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with("loop") && !name.starts_with("ram") && !name.starts_with("zram"))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    if (diskNumber < 0 || diskNumber >= static_cast<int>(names.size()))
        return Error{"no such physical drive", ENOENT};
    return names[static_cast<size_t>(diskNumber)];
}

}  // namespace orla
