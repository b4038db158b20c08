// The checks before the restore writes anything: the media's images can be read, the system disk holds the
// new partitions, and the system partition holds the images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace revald {

struct ImageFact {
    std::string path;                   // a .WIM of the media's PRELOAD folder
    std::uint64_t fileBytes = 0;        // what the copy to Z: takes
    std::uint64_t firstImageBytes = 0;  // what applying image 1 writes
    std::string error;                  // why it cannot be read; empty when it can
};

struct PreflightFacts {
    std::string baseImage;  // the image applied: "<media root>\PRELOAD\BASE.WIM"
    std::vector<ImageFact> images;
    int disk = 0;                               // the system disk
    orla::Result<std::uint64_t> diskBytes = 0;  // its size, or why it cannot be opened
    long upSizeMb = 0;                          // the new system partition's size
    bool ssrd = false;                          // SSRD media: a 400 MB SDV partition follows it
};

// The first problem found, in the order: an image that cannot be read, no base image, the disk cannot be
// opened, the disk is smaller than the partitions (system partition, the SDV partition on SSRD media,
// 1 MiB before the first partition), the images to copy plus the base image expanded exceed the system
// partition. Otherwise the line the log keeps as evidence.
orla::Result<std::string> JudgePreflight(const PreflightFacts& facts);

// The facts of the machine: every .WIM of "<media root>\PRELOAD\" read through wimlib, disk's geometry,
// the partition size of the tools' UPSIZE.INI.
PreflightFacts GatherPreflightFacts(const std::string& mediaRoot, int disk, bool ssrd);

}  // namespace revald
