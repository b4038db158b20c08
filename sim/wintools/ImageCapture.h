// Image.exe /Backup: captures a folder of the machine into a new WIM file.
#pragma once

#include <optional>
#include <string>

#include "sim/wintools/Image.h"

namespace orla::sim {

struct CaptureRequest {
    std::string folder;  // Windows path of the folder to capture
    std::string wim;     // Windows path of the image file, made or replaced
    bool boot = false;   // /BOOT: the image is the file's boot image
};

// Writes a one-image WIM (LZX), named after the file without its extension, into a file beside the target
// that replaces it only when whole, so a failed capture leaves the old file as it was. Prints
// "Success. refName=NAME" and the percent lines of "Backup Processing", and records the capture in
// events.log.
std::optional<ImageFailure> CaptureImage(const CaptureRequest& request);

}  // namespace orla::sim
