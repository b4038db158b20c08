// Running the partitioning tool's commands on the machine: partition tables in the disk images through the
// raw disks, volumes and drive letters through the platform's volumes, one events.log line per change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/wintools/DiskpartScript.h"

namespace orla::sim {

// The tool's exit codes.
constexpr int kDiskpartSucceeded = 0;
constexpr int kDiskpartBadArguments = 2;  // its own command line
constexpr int kDiskpartScriptUnreadable = 3;
constexpr int kDiskpartFailed = 4;    // a command that could not be done
constexpr int kDiskpartNotValid = 5;  // a command that is no command, or names nothing selectable

// The disk and partition the next commands act on; the selected volume is the selected partition's.
struct DiskpartFocus {
    std::optional<int> disk;
    std::optional<int> partition;
};

struct DiskpartOutcome {
    std::vector<std::string> lines;     // what the command prints (UTF-8)
    int exitCode = kDiskpartSucceeded;  // anything else stops the script with this code
};

// Runs one command; EXIT does nothing itself (the script ends there).
DiskpartOutcome RunDiskpartCommand(const DiskpartCommand& command, DiskpartFocus& focus);

}  // namespace orla::sim
