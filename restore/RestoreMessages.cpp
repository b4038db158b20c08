/*
 * Builds the restore's fixed English texts and turns byte counts into whole megabytes for them.
 */
#include "RestoreMessages.h"

namespace revald {

std::string FailToCreate(std::string_view path) { return "Fail to Create " + std::string(path); }

std::string FailToCreateFile(std::string_view path) { return "Fail to create " + std::string(path); }

std::string FailToOpenFile(std::string_view path) { return "Fail to Open File " + std::string(path); }

// Rounds up: 1 byte gives 1, 1048576 gives 1, and 1048577 gives 2.
std::uint64_t MegabytesNeeded(std::uint64_t bytes) { return bytes / kMegabyte + (bytes % kMegabyte != 0); }

// Rounds down: 1048575 bytes gives 0, and 2097152 gives 2.
std::uint64_t MegabytesHeld(std::uint64_t bytes) { return bytes / kMegabyte; }

// The needed size is rounded up and the free size rounded down, so the text never makes a
// shortfall look smaller than it is.
std::string NoSpaceText(std::uint64_t neededBytes, std::uint64_t freeBytes) {
    return "Not enough free space on Z: for the recovery images: " +
           std::to_string(MegabytesNeeded(neededBytes)) + " MB are needed, " +
           std::to_string(MegabytesHeld(freeBytes)) +
           " MB are free. The restore cannot go on; press Cancel to end it.";
}

std::string CopyFailedText(std::string_view failure) {
    return "The recovery images could not be copied to Z:. The restore cannot go on; press Cancel to end "
           "it.\n\n" +
           std::string(failure);
}

std::string PreflightFailedText(std::string_view problem) {
    return std::string(problem) + "\n\nThe restore has not started; nothing on the disks has been changed.";
}

std::string PreflightFailedLogLine(std::string_view problem) {
    return "Preflight failed: " + std::string(problem) + "\n";
}

}  // namespace revald
