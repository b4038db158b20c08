// Small real WIM files for the recovery media: a preloaded system image and a preinstallation boot image.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace orla::sim {

enum class WimKind {
    System,  // a preinstalled system: Windows, Program Files, Users
    Boot64,  // a 64-bit preinstallation boot image (with Windows\SysWOW64), marked bootable
    Boot32,  // the same without Windows\SysWOW64
};

// The battery driver's inf as a preinstallation environment carries it in Windows\inf (LF line ends here).
inline constexpr const char* kBatteryInfText = "[Version]\nSignature=\"$Windows NT$\"\nClass=Battery\n";

// A host file the image holds a copy of, at a path of the image ('/' separated).
struct TreeCopy {
    std::string path;
    std::filesystem::path source;
};

// Writes a one-image WIM of about sizeMb MiB of incompressible content plus the copies, made from a folder
// tree generated in scratch (which is removed afterwards). The content is the same for the same kind and
// size. A boot image also holds the battery driver's inf (the restore loads it) and an empty Temp folder.
// The files' UNIX modes are stored, so programs in the image stay executable where it is applied with them.
Status WriteSampleWim(const std::filesystem::path& file, WimKind kind, long long sizeMb,
                      const std::filesystem::path& scratch, const std::vector<TreeCopy>& copies = {});

}  // namespace orla::sim
