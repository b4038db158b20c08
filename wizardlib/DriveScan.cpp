/*
 * Builds the 24 roots from C: to Z: once, on the first call, and hands out the same list on every
 * later call.
 */
#include "DriveScan.h"

const std::vector<std::string>& ScannedDriveRoots() {
    static const std::vector<std::string> roots = [] {
        std::vector<std::string> list;
        for (char letter = 'C'; letter <= 'Z'; ++letter) list.push_back(std::string{letter, ':'});
        return list;
    }();
    return roots;
}
