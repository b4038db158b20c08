// A restore machine booted from a stick that a creator machine built: the stick found on that machine, its
// files copied, its boot image applied. Every input is another machine's content, so nothing of it may lead
// out of the new machine's folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Result.h"

namespace orla::sim {

struct StickSource {
    std::filesystem::path files;      // the host folder of the stick's volume
    std::filesystem::path bootImage;  // its SOURCES\BOOT.WIM
    std::string label;
    std::string fileSystem;
    long long sizeMb = 0;
};

// Drive `letter` of the machine in `machine`, with a medium and a SOURCES\BOOT.WIM (any case) holding an
// image; paths are resolved as that machine's programs resolve them, so no link leads out of it.
Result<StickSource> FindStick(const std::filesystem::path& machine, char letter);

// Copies the stick's tree into `to`: folders, files with their attributes, links as links pointed inside
// `to` as an applied image's links are. Nothing is followed or read through a link.
Status CopyStickFiles(const std::filesystem::path& from, const std::filesystem::path& to);

// Applies the first image of the WIM to the folder with the files' stored UNIX modes (programs stay
// executable); owners are set where the process may set them. Afterwards links lead inside the folder, and
// nothing but folders, files and links stays (no device or other special file, no set-user-ID bit).
Status ApplyBootImage(const std::filesystem::path& wim, const std::filesystem::path& folder);

}  // namespace orla::sim
