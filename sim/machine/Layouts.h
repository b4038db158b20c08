// The ready-made machine layouts: blank, launcher, restore and creator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "platform/Result.h"
#include "sim/machine/MachineBuilder.h"

namespace orla::sim {

struct Layout {
    std::string_view name;
    // The machine file's sections (and the disk images and firmware files they name).
    Status (*configure)(IniFile& ini, const std::filesystem::path& folder, const CreateOptions& options);
    // The files on the drives, put there through the machine's Windows paths once machine.ini exists.
    Status (*populate)(const CreateOptions& options);
};

const Layout* FindLayout(std::string_view name);
std::string LayoutNames();  // "blank, launcher, ..."

// Configures, writes machine.ini, then populates.
Status BuildLayout(const Layout& layout, const std::filesystem::path& folder, const CreateOptions& options);

}  // namespace orla::sim
