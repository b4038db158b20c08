// Pieces of a machine layout: machine-file sections, drives, disks, firmware, and files put on the drives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Result.h"
#include "sim/machine/SmbiosWriter.h"
#include "sim/machine/WimWriter.h"

namespace orla::sim {

// Sections of machine.ini, written before any file is put on a drive.

// [system] version 6.0 of the NT platform, and [env] for Windows on the given system drive.
void SetSystem(IniFile& ini, char systemDrive);

struct DriveSpec {
    char letter;
    std::string_view type;  // fixed | removable | cdrom | ramdisk
    std::string_view label;
    long long sizeMb;
    bool medium = true;
    std::string_view fileSystem = {};  // empty: UDF on an optical drive, else NTFS
};
// [drive.L] with its folder drives/L.
void AddDrive(IniFile& ini, const std::filesystem::path& folder, const DriveSpec& drive);

struct DiskSpec {
    int number;
    long long sizeMb;
    int rotation;  // 1: solid state
    bool removable = false;
};
// [disk.n] with a sparse image disks/diskN.img.
Status AddDisk(IniFile& ini, const std::filesystem::path& folder, const DiskSpec& disk);

struct PartitionSpec {
    DriveSpec volume;  // its size is the partition's
    std::uint8_t type;
    bool active = false;
};
// [disk.n] whose image holds a master boot record with the partitions one after the other, placed as the
// partitioning tool places them (the first at 1 MiB), and each partition's volume as its [drive.L] with disk
// and partition, so the partitioning tool and the machine's programs see the same disk.
Status AddPartitionedDisk(IniFile& ini, const std::filesystem::path& folder, const DiskSpec& disk,
                          const std::vector<PartitionSpec>& partitions);

// [firmware] with the SMBIOS table in firmware/smbios.bin (version 2.6).
Status AddFirmware(IniFile& ini, const std::filesystem::path& folder, const SystemIdentity& identity,
                   std::string_view baseboard);

// [battery] with the status the management service reports (2: on mains).
void AddBattery(IniFile& ini, int status);

// Files on the drives, put there after machine.ini is written (Windows paths of the machine in ORLA_MACHINE).

// Copies of the stand-in tools under each tool's name into the system folder ("X:\Windows\System32").
Status InstallStandIns(std::string_view systemFolder);
// One copy of the stand-in tools at a Windows path whose file name chooses the tool ("E:\TOOL\Image.exe").
Status InstallStandIn(std::string_view windowsPath);
Status MakeFolder(std::string_view windowsPath);
// A text file, every LF written as CR LF; missing folders are made.
Status WriteText(std::string_view windowsPath, std::string_view text);
// A small real WIM of the given kind holding the copies too; missing folders are made.
Status WriteWim(std::string_view windowsPath, WimKind kind, long long sizeMb,
                const std::vector<TreeCopy>& copies = {});
// The stand-in tools under each tool's name in the image folder ("Windows/System32"), for WriteWim.
std::vector<TreeCopy> StandInCopies(std::string_view imageFolder);

}  // namespace orla::sim
