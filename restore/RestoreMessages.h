// The restore's own system messages: fixed English texts, shown in message boxes and logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace revald {

// A script or command file that could not be made: "Fail to Create %s" (the Diskpart scripts),
// "Fail to create %s" (the SDV flag and the command files), "Fail to Open File %s" (UPSIZE.cmd).
std::string FailToCreate(std::string_view path);
std::string FailToCreateFile(std::string_view path);
std::string FailToOpenFile(std::string_view path);

// The copy of the images to Z: cannot go on; the user can only end the wizard.
std::string NoSpaceText(std::uint64_t neededBytes, std::uint64_t freeBytes);
std::string CopyFailedText(std::string_view failure);

// A check before anything is written found the media or the disk unfit; the restore does not start.
std::string PreflightFailedText(std::string_view problem);
std::string PreflightFailedLogLine(std::string_view problem);

constexpr std::uint64_t kMegabyte = 1 << 20;

// Whole megabytes: rounded up for what is needed, down for what there is.
std::uint64_t MegabytesNeeded(std::uint64_t bytes);
std::uint64_t MegabytesHeld(std::uint64_t bytes);

}  // namespace revald
