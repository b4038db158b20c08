// Small real WIM files for the recovery media: a preloaded system image and a preinstallation boot image.
#pragma once

#include <filesystem>

#include "platform/Result.h"

namespace orla::sim {

enum class WimKind {
    System,  // a preinstalled system: Windows, Program Files, Users
    Boot64,  // a 64-bit preinstallation boot image (with Windows\SysWOW64), marked bootable
    Boot32,  // the same without Windows\SysWOW64
};

// Writes a one-image WIM of about sizeMb MiB of incompressible content, made from a folder tree generated in
// scratch (which is removed afterwards). The content is the same for the same kind and size.
Status WriteSampleWim(const std::filesystem::path& file, WimKind kind, long long sizeMb,
                      const std::filesystem::path& scratch);

}  // namespace orla::sim
