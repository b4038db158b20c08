// What a WIM image file holds, read through wimlib: its images and how many bytes each expands to.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Result.h"

namespace orla {

struct WimSummary {
    // The bytes of every file stream of each image (image 1 first), which applying it writes; a file with
    // several hard links counts once for each.
    std::vector<std::uint64_t> imageBytes;
};

// Opens the WIM at a Windows path of the machine and reads the metadata of every image, so that a file
// that is no WIM, is cut short, or lacks the data of a file of an image fails here instead of half-way
// through applying it. The file is opened beneath the machine's drives and wimlib reads that opened file.
// Fails with the path and wimlib's reason; a WIM without images fails too.
Result<WimSummary> ReadWimSummary(std::string_view windowsPath);

}  // namespace orla
