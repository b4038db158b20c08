#include "sim/machine/MachineParts.h"

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/Paths.h"
#include "sim/machine/MachineBuilder.h"
#include "sim/wintools/DiskpartTable.h"

namespace orla::sim {

namespace fs = std::filesystem;

namespace {

// The names the stand-in tools are installed under in the system folder.
constexpr std::string_view kStandIns[] = {"cmd.exe",      "Redir.exe",   "xcopy.exe",   "msiexec.exe",
                                          "diskpart.exe", "drvload.exe", "cscript.exe", "attrib.exe",
                                          "EjectOdd.exe", "Image.exe"};

// Keeps the part of a Windows path before its last backslash: "C:\Temp\a.txt" gives "C:\Temp",
// "C:\a.txt" gives "C:", and a path with no backslash gives an empty string.
std::string ParentOf(std::string_view windowsPath) {
    const size_t cut = windowsPath.find_last_of('\\');
    return std::string(windowsPath.substr(0, cut == std::string_view::npos ? 0 : cut));
}

}  // namespace

// For systemDrive 'X', SystemRoot becomes X:\Windows, Path lists X:\Windows\System32 before
// X:\Windows, and ComSpec names cmd.exe in that System32, the name InstallStandIns uses when given
// that folder.
void SetSystem(IniFile& ini, char systemDrive) {
    const std::string drive = std::string(1, systemDrive) + ":";
    ini.Set("system", "platform", "2");
    ini.Set("system", "major", "6");
    ini.Set("system", "minor", "0");
    ini.Set("env", "SystemDrive", drive);
    ini.Set("env", "SystemRoot", drive + "\\Windows");
    ini.Set("env", "Temp", drive + "\\Temp");
    ini.Set("env", "ComSpec", drive + "\\Windows\\System32\\cmd.exe");
    ini.Set("env", "Path", drive + "\\Windows\\System32;" + drive + "\\Windows");
}

// The drive's files live in the host folder drives/L under the machine folder, and the section
// records that path relative to the machine folder.
void AddDrive(IniFile& ini, const fs::path& folder, const DriveSpec& drive) {
    const std::string section = std::string("drive.") + drive.letter;
    const std::string path = std::string("drives/") + drive.letter;
    ini.Set(section, "type", drive.type);
    ini.Set(section, "path", path);
    ini.Set(section, "label", drive.label);
    // An explicit fileSystem wins; otherwise a cdrom gets UDF and every other type gets NTFS.
    const std::string_view fileSystem = drive.type == "cdrom" ? "UDF" : "NTFS";
    ini.Set(section, "fs", drive.fileSystem.empty() ? fileSystem : drive.fileSystem);
    ini.Set(section, "size_mb", std::to_string(drive.sizeMb));
    // Only a missing medium is written; ChangeMedium reads an absent media key as 1, so a drive
    // holding a medium needs no entry.
    if (!drive.medium) ini.Set(section, "media", "0");
    std::error_code ec;
    fs::create_directories(folder / path, ec);  // a failure shows when files are put there
}

// For disk number 1 of 128 MB, the image is disks/disk1.img of 128 << 20 = 134217728 bytes,
// described in section [disk.1].
Status AddDisk(IniFile& ini, const fs::path& folder, const DiskSpec& disk) {
    const std::string image = "disks/disk" + std::to_string(disk.number) + ".img";
    const std::string section = "disk." + std::to_string(disk.number);
    std::error_code ec;
    fs::create_directories(folder / "disks", ec);
    // Truncating first empties any image left from before, so the resize yields zeros throughout;
    // if the file cannot be made here, resize_file reports it.
    std::ofstream(folder / image, std::ios::binary | std::ios::trunc).flush();
    fs::resize_file(folder / image, static_cast<std::uintmax_t>(disk.sizeMb) << 20,
                    ec);  // sparse: no blocks written
    if (ec)
        return Error{"cannot make the disk image " + (folder / image).string() + ": " + ec.message(),
                     ec.value()};
    ini.Set(section, "image", image);
    ini.Set(section, "media", disk.removable ? "removable" : "fixed");
    // Rotation is written as a plain number, with 1 standing for solid state.
    ini.Set(section, "rotation", std::to_string(disk.rotation));
    return Ok();
}

// The partitions are placed in an in-memory boot sector first, and that sector is written to the
// image only after every partition has fitted.
Status AddPartitionedDisk(IniFile& ini, const fs::path& folder, const DiskSpec& disk,
                          const std::vector<PartitionSpec>& partitions) {
    if (Status added = AddDisk(ini, folder, disk); !added) return added;
    // sizeMb times kSectorsPerMiB gives the disk's length in sectors, the space PlacePrimary fits
    // the partitions into.
    const std::uint64_t diskSectors = static_cast<std::uint64_t>(disk.sizeMb) * kSectorsPerMiB;
    // The disk number goes into the low byte, so disks numbered below 256 get distinct signatures.
    const std::uint32_t signature = 0x4F524C00u | static_cast<std::uint32_t>(disk.number);
    BootSector mbr{};
    for (const PartitionSpec& partition : partitions) {
        const Result<Placement> placed =
            PlacePrimary(mbr, diskSectors, static_cast<std::uint64_t>(partition.volume.sizeMb));
        if (!placed)
            return Error{"no place on disk " + std::to_string(disk.number) + " for " +
                             partition.volume.letter + ": " + placed.error().message,
                         ENOSPC};
        WritePartition(mbr, *placed, partition.type, signature);
        if (partition.active) SetActive(mbr, placed->slot);
        // AddDrive writes [drive.L] first, so disk and partition are added to that same section;
        // partition is the number PlacePrimary gives the placement.
        AddDrive(ini, folder, partition.volume);
        const std::string section = std::string("drive.") + partition.volume.letter;
        ini.Set(section, "disk", std::to_string(disk.number));
        ini.Set(section, "partition", std::to_string(placed->number));
    }
    // The image path is read back from the [disk.n] section that AddDisk wrote.
    const fs::path image = folder / ini.GetOr("disk." + std::to_string(disk.number), "image", "");
    // Opening for both reading and writing keeps the sparse image at its full size; an output-only
    // stream would truncate it to the length of the boot sector.
    std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(mbr.data()), static_cast<std::streamsize>(mbr.size()));
    // A stream that failed to open also fails this flush, so that case lands here as EIO.
    if (!out.flush()) return Error{"cannot write the partition table of " + image.string(), EIO};
    return Ok();
}

// The SMBIOS bytes go to firmware/smbios.bin, and [firmware] names that file relative to the
// machine folder together with version 2.6, the layout the table follows.
Status AddFirmware(IniFile& ini, const fs::path& folder, const SystemIdentity& identity,
                   std::string_view baseboard) {
    const std::vector<std::uint8_t> table = MakeSmbiosTable(identity);
    std::error_code ec;
    fs::create_directories(folder / "firmware", ec);
    std::ofstream out(folder / "firmware" / "smbios.bin", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    if (!out.flush()) return Error{"cannot write " + (folder / "firmware" / "smbios.bin").string(), errno};
    ini.Set("firmware", "manufacturer", identity.manufacturer);
    ini.Set("firmware", "model", identity.model);
    ini.Set("firmware", "baseboard", baseboard);
    ini.Set("firmware", "smbios", "firmware/smbios.bin");
    ini.Set("firmware", "smbios_major", "2");
    ini.Set("firmware", "smbios_minor", "6");
    return Ok();
}

// The status is stored as given; ShowMachine reads 1 as discharging and 2 as on mains.
void AddBattery(IniFile& ini, int status) { ini.Set("battery", "status", std::to_string(status)); }

// Stops at the first tool that cannot be installed and keeps the copies made before it;
// "X:\Windows\System32" gives X:\Windows\System32\cmd.exe and so on.
Status InstallStandIns(std::string_view systemFolder) {
    for (std::string_view name : kStandIns)
        if (Status installed = InstallStandIn(std::string(systemFolder) + "\\" + std::string(name));
            !installed)
            return installed;
    return Ok();
}

// The same host program is copied whatever the file name, replacing any file already there.
Status InstallStandIn(std::string_view windowsPath) {
    Result<fs::path> target = ResolvePath(windowsPath);
    if (!target) return target.error();
    return CopyHostFile(BuiltProgramsFolder() / "wintools", *target);
}

Status MakeFolder(std::string_view windowsPath) { return CreateFolderTree(windowsPath); }

// The parent folders are made first, so "D:\A\B\c.txt" works on a drive where A and B do not exist
// yet.
Status WriteText(std::string_view windowsPath, std::string_view text) {
    if (Status made = CreateFolderTree(ParentOf(windowsPath)); !made) return made;
    return WriteWholeFile(windowsPath, text, true);
}

// The WIM is built through a .scratch folder inside the machine folder named by ORLA_MACHINE.
Status WriteWim(std::string_view windowsPath, WimKind kind, long long sizeMb,
                const std::vector<TreeCopy>& copies) {
    Result<fs::path> target = ResolvePath(windowsPath);
    if (!target) return target.error();
    return WriteSampleWim(*target, kind, sizeMb, MachineFolder() / ".scratch", copies);
}

// Image paths use forward slashes: "Windows/System32" gives "Windows/System32/cmd.exe" and so on,
// each entry drawn from the one wintools program.
std::vector<TreeCopy> StandInCopies(std::string_view imageFolder) {
    std::vector<TreeCopy> copies;
    for (std::string_view name : kStandIns)
        copies.push_back(
            {std::string(imageFolder) + "/" + std::string(name), BuiltProgramsFolder() / "wintools"});
    return copies;
}

}  // namespace orla::sim
