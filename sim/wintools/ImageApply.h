// Image.exe /restore: applies the first image of a WIM file to a folder of the machine.
#pragma once

#include <optional>
#include <string>

#include "sim/wintools/Image.h"

namespace orla::sim {

struct ApplyRequest {
    std::string wim;                   // Windows path of the image file
    std::string target;                // Windows path of the folder; made when missing
    bool referenceNeighbours = false;  // /REF: the other .WIM files beside it supply data the image lacks
};

// Prints "Success. refName=NAME" (the image's name, else the file's) and the percent lines of
// "Restore Processing", and records the apply in events.log. Nothing is written to the target when an
// input cannot be used.
std::optional<ImageFailure> ApplyImage(const ApplyRequest& request);

}  // namespace orla::sim
