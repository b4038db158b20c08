// What the creator's main window learns on pages 5002 and 5003 and the build reads afterwards.
#pragma once

#include <string>

namespace mediant {

// The sizes of the chosen source; the user partition size 0 lets the build use its default.
struct SizeRecord {
    int requiredMb = 0;
    int discs = 0;
    int sourceKind = 0;
    long long userPartitionMb = 0;
};

// Source kinds: 1 recovery partition, 2 recovery disc, 3 service source.
struct BuildSettings {
    int sourceKind = 1;
    std::string targetDrive;  // "E:", no backslash
    std::string sourceRoot;   // drive root of the recovery image, "D:"
    std::string toolsRoot;    // drive root of the preinstallation boot files
    SizeRecord size;
};

}  // namespace mediant
