/*
 * Prints a loaded MachineState as a plain-text report to a stdio stream. ShowMachine goes through
 * machine.ini's sections and the drives and disks the state already holds, in a fixed order, and
 * prints "(none)" for each empty group. Drive sizes come from GetDiskFreeSpace on each drive's
 * root. Partition lines come from reading each disk image's boot sector, so the report reflects
 * the files on the host as well as machine.ini.
 */
#include "sim/machine/MachineShow.h"

#include <fstream>
#include <string>

#include "platform/Drives.h"
#include "platform/Machine.h"
#include "sim/wintools/DiskpartTable.h"

namespace orla::sim {

namespace {

// Gives whole mebibytes rounded down: 1572864 bytes print as "1 MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// Every section whose name matches, ignoring case, contributes its entries, and entries with an
// empty key are skipped.
void ShowSection(std::FILE* out, const IniFile& ini, const char* section, const char* title) {
    std::fprintf(out, "%s:\n", title);
    bool any = false;
    for (const IniFile::Section& s : ini.Sections()) {
        if (!EqualsNoCase(s.name, section)) continue;
        for (const IniFile::Entry& entry : s.entries) {
            if (entry.key.empty()) continue;
            // Escaped, so that a name or value read from its quoted form stays on its line.
            std::fprintf(out, "  %s = %s\n", EscapeControlCharacters(entry.key).c_str(),
                         EscapeControlCharacters(entry.value).c_str());
            any = true;
        }
    }
    if (!any) std::fprintf(out, "  (none)\n");
}

void ShowDrive(std::FILE* out, const DriveInfo& drive) {
    const std::string root = std::string(1, drive.letter) + ":";
    std::fprintf(out, "  %s  %-9s", root.c_str(), std::string(DriveTypeName(drive.type)).c_str());
    // A drive without a medium shows no label, file system or size.
    if (!drive.hasMedium) {
        std::fprintf(out, "  no medium");
    } else {
        std::fprintf(out, "  label \"%s\"  %s", EscapeControlCharacters(drive.label).c_str(),
                     EscapeControlCharacters(drive.fileSystem).c_str());
        // When the free-space query fails, the size part is left out instead of printing zeros.
        if (Result<SpaceInfo> space = GetDiskFreeSpace(root))
            std::fprintf(out, "  size %s  free %s", Megabytes(space->totalBytes).c_str(),
                         Megabytes(space->freeBytes).c_str());
    }
    // Only drives that sit on a disk carry disk and partition numbers; a missing partition number
    // prints as 0.
    if (drive.disk) std::fprintf(out, "  disk %d partition %d", *drive.disk, drive.partition.value_or(0));
    std::fprintf(out, "  [%s]\n", drive.hostPath.filename().c_str());
}

// The partition table in the image's boot sector, as the partitioning tool numbers it.
void ShowPartitions(std::FILE* out, const DiskInfo& disk) {
    BootSector mbr{};
    std::ifstream image(disk.image, std::ios::binary);
    // An image that is missing, or shorter than one boot sector, prints no partition lines.
    if (!image.read(reinterpret_cast<char*>(mbr.data()), mbr.size())) return;
    // Numbering starts at 1 in table order, and the size is whole MiB rounded down from the sector
    // count.
    for (std::size_t n = 0; const PartitionEntry& entry : Partitions(mbr))
        std::fprintf(out, "     partition %zu  type %02X%s  start sector %u  %u MB\n", ++n, entry.type,
                     entry.status == kActive ? "  active" : "", entry.start, entry.sectors / kSectorsPerMiB);
}

void ShowDisk(std::FILE* out, const MachineState& machine, const DiskInfo& disk) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(disk.image, ec);
    // A value of 1 means solid state and 0 means no rotation is reported; any other value is a
    // speed, so 7200 prints as "7200 rpm".
    const std::string rotation = disk.rotation == 1   ? "solid state"
                                 : disk.rotation == 0 ? "not reported"
                                                      : std::to_string(disk.rotation) + " rpm";
    // The image path is shown relative to the machine folder, and a failed size query shows
    // "(image missing)".
    std::fprintf(out, "  %d  %s  %s  media %s  rotation %s\n", disk.number,
                 disk.image.lexically_relative(machine.folder).c_str(),
                 ec ? "(image missing)" : Megabytes(size).c_str(), disk.removable ? "removable" : "fixed",
                 rotation.c_str());
    ShowPartitions(out, disk);
}

}  // namespace

void ShowMachine(std::FILE* out, const MachineState& machine) {
    const IniFile& ini = machine.ini;
    std::fprintf(out, "Machine %s\n", machine.folder.c_str());
    // Missing keys fall back to platform 2, version 6.0, the same values SetSystem writes.
    std::fprintf(out, "System: platform %s, version %s.%s\n", ini.GetOr("system", "platform", "2").c_str(),
                 ini.GetOr("system", "major", "6").c_str(), ini.GetOr("system", "minor", "0").c_str());
    ShowSection(out, ini, "env", "Environment");
    std::fprintf(out, "Drives:\n");
    for (const auto& [letter, drive] : machine.drives) ShowDrive(out, drive);
    if (machine.drives.empty()) std::fprintf(out, "  (none)\n");
    std::fprintf(out, "Disks:\n");
    for (const auto& [number, disk] : machine.disks) ShowDisk(out, machine, disk);
    if (machine.disks.empty()) std::fprintf(out, "  (none)\n");
    ShowSection(out, ini, "firmware", "Firmware");
    if (ini.HasSection("battery")) {
        const std::string status = ini.GetOr("battery", "status", "?");
        // Only statuses 1 and 2 get a meaning; any other value, or "?" for a missing key, prints
        // without one.
        const char* meaning = status == "1" ? " (discharging)" : status == "2" ? " (on mains)" : "";
        std::fprintf(out, "Battery: status %s%s\n", status.c_str(), meaning);
    } else
        std::fprintf(out, "Battery: none\n");
    ShowSection(out, ini, "packages", "Installed packages");
    ShowSection(out, ini, "drivers", "Loaded drivers");
}

}  // namespace orla::sim
