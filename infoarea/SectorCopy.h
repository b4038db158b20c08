// The stand-alone sector copy of "/read:s /write:t": one sector from a drive to a sector of a drive.
#pragma once

#include <string_view>

#include "DiskDevice.h"

namespace sekto {

// Copies sector s (after "/read:") to sector t (after "/write:") at 64-bit byte offsets. False when the
// copy failed; every failure is reported.
bool CopySector(DriveSelection& drive, std::string_view readArg, std::string_view writeArg);

}  // namespace sekto
