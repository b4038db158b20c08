// The machine the programs run on: the folder named by ORLA_MACHINE with its machine.ini, or the real host.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "IniFile.h"
#include "Result.h"

namespace orla {

enum class MachineKind { None, Host, Folder };

enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Remote, Cdrom, Ramdisk };

struct DriveInfo {
    char letter = 0;                  // upper case
    DriveType type = DriveType::NoRootDir;
    std::filesystem::path hostPath;   // folder holding the volume's files
    std::string label;
    std::string fileSystem;
    std::optional<long long> sizeMb;  // no value: the host's figures
    bool hasMedium = true;
    std::optional<int> disk;
    std::optional<int> partition;
};

struct DiskInfo {
    int number = 0;
    std::filesystem::path image;      // image file or block device
    bool removable = false;           // media type reported by the geometry
    int rotation = 0;                 // IDENTIFY word 217
};

struct MachineState {
    MachineKind kind = MachineKind::None;
    std::filesystem::path folder;     // the machine's folder (Folder kind)
    IniFile ini;
    std::map<char, DriveInfo> drives;
    std::map<int, DiskInfo> disks;
};

// Reads the machine named by ORLA_MACHINE afresh. Unset gives kind None; "host" gives kind Host.
MachineState LoadMachine();

// The machine's folder, or an empty path when there is no machine folder.
std::filesystem::path MachineFolder();

// Rewrites machine.ini under an exclusive lock on machine.ini.lock, writing a new file and renaming it
// over the old one. The change sees the current file content.
Status UpdateMachineFile(const std::filesystem::path& folder, const std::function<void(IniFile&)>& change);

// Appends "tool: what" as one line to events.log in the machine folder (no-op without a machine folder).
void AppendMachineEvent(const std::filesystem::path& folder, std::string_view tool, std::string_view what);

// The line on standard error telling how to choose a machine; printed at most once per process.
void WarnNoMachine();

DriveType ParseDriveType(std::string_view name);
std::string_view DriveTypeName(DriveType type);

}  // namespace orla
