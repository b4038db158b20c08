// Building machine folders: layouts of drives and disks, the stand-in tools, programs installed by copy.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace orla::sim {

struct CreateOptions {
    std::string layout = "blank";  // blank | launcher
};

// The folder holding orla-machine and the other built programs.
std::filesystem::path BuiltProgramsFolder();

// Copies a host file (creating the destination's folders), replacing an existing one; never links.
Status CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes a new machine in folder, which must not hold one yet. ORLA_MACHINE names the folder.
Status CreateMachine(const std::filesystem::path& folder, const CreateOptions& options);

// Copies the built program to the machine's Windows path, and the stand-in tools as Redir.exe beside it.
// ORLA_MACHINE names the machine.
Status InstallProgram(const std::string& program, std::string_view windowsPath);

}  // namespace orla::sim
