// The machine the programs run on: the folder named by ORLA_MACHINE with its machine.ini, or the real host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "IniFile.h"
#include "Result.h"

namespace orla {

enum class MachineKind { None, Host, Folder };

enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Remote, Cdrom, Ramdisk };

struct DriveInfo {
    char letter = 0;  // upper case
    DriveType type = DriveType::NoRootDir;
    std::filesystem::path hostPath;  // folder holding the volume's files
    std::string label;
    std::string fileSystem;
    std::optional<long long> sizeMb;  // no value: the host's figures
    bool hasMedium = true;
    std::optional<int> disk;
    std::optional<int> partition;
};

struct DiskInfo {
    int number = 0;
    std::filesystem::path image;  // image file or block device
    bool removable = false;       // media type reported by the geometry
    int rotation = 0;             // IDENTIFY word 217
    // "bad_sectors = 0, 53": sectors that fail every transfer, a disk with unreadable spots, so the programs'
    // failure paths can be exercised on a machine.
    std::set<std::uint64_t> badSectors;
};

struct MachineState {
    MachineKind kind = MachineKind::None;
    std::filesystem::path folder;  // the machine's folder (Folder kind)
    IniFile ini;
    std::map<char, DriveInfo> drives;
    std::map<int, DiskInfo> disks;
    // Volumes on partitions that have no drive letter ([volume.D.P]): letter 0, disk and partition set. A
    // volume with a letter is its [drive.L] with disk and partition (see Volumes.h).
    std::vector<DriveInfo> volumes;
    // Why machine.ini cannot be used ("machine.ini line 7: ..."); ini, drives and disks are then empty, so
    // the machine behaves as one without drives and disks, never as a half-read one.
    std::optional<Error> error;
};

// Reads the machine named by ORLA_MACHINE afresh. Unset gives kind None; "host" gives kind Host. A machine
// file that cannot be read or used gives its error, reported once per process on standard error.
MachineState LoadMachine();

// machine.ini of the folder, parsed; errors name the file ("machine.ini line 3: ...").
Result<IniFile> ReadMachineFile(const std::filesystem::path& folder);

// Fills machine.drives, machine.disks and machine.volumes from machine.ini, checking every value they are
// made of: section names, numbers within their ranges, known type names, paths that stay inside the machine
// folder (a disk image may also be a block device under /dev), and one record per partition's volume. The
// error names the line of machine.ini.
Status ReadMachineParts(MachineState& machine);

// The machine's folder, or an empty path when there is no machine folder.
std::filesystem::path MachineFolder();

// Rewrites machine.ini under an exclusive lock on machine.ini.lock: reads it, applies the change, writes a
// new file beside it, flushes it to disk and renames it over the old one. A file that cannot be read or
// parsed fails the update untouched, and so does a change that would make a usable machine unusable.
Status UpdateMachineFile(const std::filesystem::path& folder, const std::function<void(IniFile&)>& change);

// Writes machine.ini of a new machine the same way; fails when the folder holds one already.
Status CreateMachineFile(const std::filesystem::path& folder, const IniFile& ini);

// Appends "tool: what" as one line to events.log in the machine folder (no-op without a machine folder);
// control characters in tool and what are escaped, so a change is always one line.
Status AppendMachineEvent(const std::filesystem::path& folder, std::string_view tool, std::string_view what);

// The line on standard error telling how to choose a machine; printed at most once per process.
void WarnNoMachine();

DriveType ParseDriveType(std::string_view name);
std::string_view DriveTypeName(DriveType type);

}  // namespace orla
