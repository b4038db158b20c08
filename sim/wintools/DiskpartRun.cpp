/*
 * Carries out one parsed partitioning command at a time against the simulated machine.
 * RunDiskpartCommand dispatches on the verb to a handler that first checks the DiskpartFocus it is
 * given. For table work the handler opens the physical drive, reads sector 0, edits it with the
 * DiskpartTable functions and writes it back. Only then does it change the machine's volume
 * records under MachineFolder and log the change with RecordMachineEvent. The select handlers,
 * CLEAN and CREATE update the focus, which the caller keeps across commands.
 */
#include "sim/wintools/DiskpartRun.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <random>

#include "platform/Machine.h"
#include "platform/RawDisk.h"
#include "platform/Volumes.h"
#include "sim/wintools/DiskpartTable.h"
#include "sim/wintools/MachineRecord.h"

namespace orla::sim {

namespace {

// FAT32 volumes are made up to 32 GiB.
constexpr std::uint64_t kLargestFat32Mb = 32768;

DiskpartOutcome Done(std::vector<std::string> lines) { return {std::move(lines), kDiskpartSucceeded}; }
DiskpartOutcome Refused(int code, std::vector<std::string> lines) { return {std::move(lines), code}; }

// A missing selection is reported with kDiskpartNotValid, the code for a command that names
// nothing selectable, not with kDiskpartFailed.
DiskpartOutcome NoDisk() {
    return Refused(kDiskpartNotValid, {"There is no disk selected.", "Please select a disk and try again."});
}
DiskpartOutcome NoPartition() {
    return Refused(kDiskpartNotValid,
                   {"There is no partition selected.", "Please select a partition and try again."});
}
DiskpartOutcome NoVolume() {
    return Refused(kDiskpartNotValid,
                   {"There is no volume selected.", "Please select a volume and try again."});
}
DiskpartOutcome PartitionNotValid() {
    return Refused(kDiskpartNotValid,
                   {"The partition you specified is not valid.", "Please select a valid partition."});
}
DiskpartOutcome VolumeNotValid() {
    return Refused(kDiskpartNotValid, {"The volume you selected is not valid or does not exist."});
}

// A disk, machine file or volume folder that failed under the command.
DiskpartOutcome Failed(const Error& error) {
    std::string reason;
    // EIO gets the device-error sentence and EACCES, EPERM and EROFS all get "Access is denied.".
    // Any other code prints the error's own message, so text from the volume layer reaches the
    // output unchanged.
    switch (error.code) {
        case EIO:
            reason = "The request could not be performed because of an I/O device error.";
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            reason = "Access is denied.";
            break;
        default:
            reason = error.message;
    }
    return Refused(kDiskpartFailed, {"DiskPart has encountered an error: " + reason});
}

std::string PartitionName(int disk, int partition) {
    return "disk " + std::to_string(disk) + " partition " + std::to_string(partition);
}

std::string LetterName(char letter) { return std::string(1, letter) + ":"; }

// The selected disk opened, with the number of its sectors.
struct OpenDisk {
    std::unique_ptr<RawDisk> raw;
    std::uint64_t sectors = 0;
};

// The disk number becomes the drive path, so disk 0 opens \\.\PHYSICALDRIVE0, shared for reading
// and writing. The sector count divides the geometry's total bytes by kSectorSize, which drops any
// partial sector at the end.
Result<OpenDisk> Open(int disk, DiskAccess access) {
    Result<std::unique_ptr<RawDisk>> raw =
        OpenPhysicalDrive("\\\\.\\PHYSICALDRIVE" + std::to_string(disk), access, DiskShare::ReadWrite);
    if (!raw) return raw.error();
    Result<DiskGeometry> geometry = (*raw)->Geometry();
    if (!geometry) return geometry.error();
    return OpenDisk{std::move(*raw), geometry->totalBytes / kSectorSize};
}

// The disk opened with its partition table.
struct DiskTable {
    OpenDisk disk;
    BootSector mbr{};
};

// Only sector 0 is read into mbr. A failure to open or read is passed back as the error, so
// callers hand it straight to Failed.
Result<DiskTable> ReadTable(int number, DiskAccess access) {
    Result<OpenDisk> disk = Open(number, access);
    if (!disk) return disk.error();
    DiskTable table{std::move(*disk), {}};
    if (Status read = table.disk.raw->ReadAt(0, table.mbr.data(), kSectorSize); !read) return read.error();
    return table;
}

Status WriteTable(DiskTable& table) { return table.disk.raw->WriteAt(0, table.mbr.data(), kSectorSize); }

// Numbers count from 1 in the order Partitions returns, which is by start sector, so partition 1
// is the lowest on the disk whatever its slot. A number of 0 or one past the count gives nothing.
std::optional<PartitionEntry> NumberedPartition(const BootSector& mbr, std::uint64_t number) {
    const std::vector<PartitionEntry> partitions = Partitions(mbr);
    if (number < 1 || number > partitions.size()) return std::nullopt;
    return partitions[number - 1];
}

// Draws until the value is nonzero, because WritePartition stores a signature only where the
// sector's reads as zero.
std::uint32_t NewDiskSignature() {
    std::random_device random;
    std::uint32_t signature = 0;
    while (signature == 0) signature = random();
    return signature;
}

// The parser always sets a number for SELECT DISK, so the dereference holds. Numbers above INT_MAX
// are refused before the cast. Selecting a disk clears any partition selection.
DiskpartOutcome SelectDisk(const DiskpartCommand& command, DiskpartFocus& focus) {
    const MachineState machine = LoadMachine();
    const std::uint64_t number = *command.number;
    if (number > INT_MAX || !machine.disks.count(static_cast<int>(number)))
        return Refused(kDiskpartNotValid, {"The disk you specified is not valid."});
    focus = {static_cast<int>(number), std::nullopt};
    return Done({"Disk " + std::to_string(number) + " is now the selected disk."});
}

// The number is checked against the table on the disk now, not against the volume records. It can
// be at most four, so the cast is exact.
DiskpartOutcome SelectPartition(const DiskpartCommand& command, DiskpartFocus& focus) {
    if (!focus.disk) return NoDisk();
    Result<DiskTable> table = ReadTable(*focus.disk, DiskAccess::Read);
    if (!table) return Failed(table.error());
    if (!NumberedPartition(table->mbr, *command.number)) return PartitionNotValid();
    focus.partition = static_cast<int>(*command.number);
    return Done({"Partition " + std::to_string(*command.number) + " is now the selected partition."});
}

DiskpartOutcome SelectVolume(const DiskpartCommand& command, DiskpartFocus& focus) {
    const std::vector<DriveInfo> volumes = PartitionVolumes(LoadMachine());
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const DriveInfo& volume = volumes[index];
        // With a number, the volume is matched by its index in PartitionVolumes' list; otherwise
        // it is matched by drive letter. The match selects its disk and partition together.
        if (command.number ? *command.number != index : volume.letter != *command.letter) continue;
        focus = {volume.disk, volume.partition};
        return Done({"Volume " + std::to_string(index) + " is the selected volume."});
    }
    return VolumeNotValid();
}

DiskpartOutcome Clean(DiskpartFocus& focus) {
    if (!focus.disk) return NoDisk();
    Result<OpenDisk> disk = Open(*focus.disk, DiskAccess::ReadWrite);
    if (!disk) return Failed(disk.error());
    // The first and the last MiB: the partition table and whatever a table at the end would hold. The end
    // first, so that a disk that fails there keeps its table, as its records do.
    const std::uint64_t span = std::min<std::uint64_t>(disk->sectors, kSectorsPerMiB);
    const std::vector<std::uint8_t> zeros(span * kSectorSize);
    // The span is capped at the disk's size, so sectors - span cannot wrap. On a 10 MiB disk the
    // writes cover MiB 9 to 10 and then MiB 0 to 1; on a disk under one MiB both cover the whole
    // disk.
    for (const std::uint64_t first : {disk->sectors - span, std::uint64_t{0}}) {
        const Status zeroed =
            disk->raw->WriteAt(first * kSectorSize, zeros.data(), static_cast<std::uint32_t>(zeros.size()));
        if (!zeroed) return Failed(zeroed.error());
    }
    // With the table gone the old partition numbers mean nothing, so only the disk stays selected.
    // The volume records are dropped only after both writes succeeded.
    focus.partition.reset();
    if (Status dropped = DropDiskVolumes(MachineFolder(), *focus.disk); !dropped)
        return Failed(dropped.error());
    RecordMachineEvent("diskpart", "disk " + std::to_string(*focus.disk) + " cleaned");
    return Done({"DiskPart succeeded in cleaning the disk."});
}

DiskpartOutcome CreatePrimary(const DiskpartCommand& command, DiskpartFocus& focus) {
    if (!focus.disk) return NoDisk();
    Result<DiskTable> table = ReadTable(*focus.disk, DiskAccess::ReadWrite);
    if (!table) return Failed(table.error());
    Result<Placement> placement = PlacePrimary(table->mbr, table->disk.sectors, command.number);
    // Placement errors, a full table or no large enough extent, are printed with their own message
    // under kDiskpartFailed rather than going through Failed.
    if (!placement) return Refused(kDiskpartFailed, {placement.error().message});
    WritePartition(table->mbr, *placement, kTypeNtfs, NewDiskSignature());
    if (Status written = WriteTable(*table); !written) return Failed(written.error());
    // Sizes are whole MiB, so this is exact: SIZE=400 gives 400 * kSectorsPerMiB sectors and 400
    // here. Without SIZE it is the chosen extent's MiB count.
    const long long sizeMb = placement->sectors / kSectorsPerMiB;
    // The table is already written and the new partition is selected before CreateVolume runs, so
    // it stays selected whatever that call returns.
    focus.partition = placement->number;
    if (Status made = CreateVolume(MachineFolder(), *focus.disk, placement->number, sizeMb); !made)
        return Failed(made.error());
    RecordMachineEvent("diskpart", PartitionName(*focus.disk, placement->number) + " created (" +
                                       std::to_string(sizeMb) + " MB)");
    return Done({"DiskPart succeeded in creating the specified partition."});
}

DiskpartOutcome Format(const DiskpartCommand& command, const DiskpartFocus& focus) {
    if (!focus.disk || !focus.partition) return NoVolume();
    Result<DiskTable> table = ReadTable(*focus.disk, DiskAccess::ReadWrite);
    if (!table) return Failed(table.error());
    const std::optional<PartitionEntry> entry = NumberedPartition(table->mbr, *focus.partition);
    if (!entry) return VolumeNotValid();
    const std::uint64_t sizeMb = entry->sectors / kSectorsPerMiB;
    const bool fat32 = command.fileSystem == "FAT32";
    // FAT32 is refused above kLargestFat32Mb before anything is written, so a 40000 MiB partition
    // fails here and its entry keeps its old type.
    if (fat32 && sizeMb > kLargestFat32Mb) return Refused(kDiskpartFailed, {"The volume size is too big."});
    SetType(table->mbr, entry->slot, fat32 ? kTypeFat32 : kTypeNtfs);
    if (Status written = WriteTable(*table); !written) return Failed(written.error());
    if (Status formatted = FormatVolume(MachineFolder(), *focus.disk, *focus.partition, command.fileSystem,
                                        command.label, static_cast<long long>(sizeMb));
        !formatted)
        return Failed(formatted.error());
    RecordMachineEvent("diskpart", PartitionName(*focus.disk, *focus.partition) + " formatted " +
                                       command.fileSystem + " \"" + command.label + "\"");
    return Done({"  100 percent completed", "", "DiskPart successfully formatted the volume."});
}

// The selected partition when it holds a volume.
bool VolumeSelected(const DiskpartFocus& focus) {
    // Consults the machine record, so a partition that is in the table but has no volume recorded
    // counts as no selection.
    return focus.disk && focus.partition && FindVolume(LoadMachine(), *focus.disk, *focus.partition);
}

DiskpartOutcome Assign(const DiskpartCommand& command, const DiskpartFocus& focus) {
    if (!VolumeSelected(focus)) return NoVolume();
    // command.letter is empty when the script wrote no LETTER=, and it is passed on as it is.
    Result<LetterChange> change =
        AssignLetter(MachineFolder(), *focus.disk, *focus.partition, command.letter);
    // EEXIST and ENOSPC are tested before the general case so they get the tool's own sentences
    // instead of Failed's fallback.
    if (!change && change.error().code == EEXIST)
        return Refused(kDiskpartFailed, {"The specified drive letter is not free to be assigned."});
    if (!change && change.error().code == ENOSPC)
        return Refused(kDiskpartFailed, {"There are no more drive letters available."});
    if (!change) return Failed(change.error());
    // A nonzero previous letter means one was replaced, and both are named, e.g. "F: assigned to
    // disk 0 partition 1 in place of E:".
    RecordMachineEvent("diskpart",
                       LetterName(change->letter) + " assigned to " +
                           PartitionName(*focus.disk, *focus.partition) +
                           (change->previous ? " in place of " + LetterName(change->previous) : ""));
    return Done({"DiskPart successfully assigned the drive letter or mount point."});
}

DiskpartOutcome Remove(const DiskpartCommand& command, const DiskpartFocus& focus) {
    if (!VolumeSelected(focus)) return NoVolume();
    Result<char> removed = RemoveLetter(MachineFolder(), *focus.disk, *focus.partition, command.letter);
    if (!removed && removed.error().code == ENOENT)
        return Refused(kDiskpartFailed, {"The selected volume has no such drive letter or mount point."});
    if (!removed) return Failed(removed.error());
    // The log names the letter RemoveLetter reports, which is the only record of which letter went
    // when the script named none.
    RecordMachineEvent(
        "diskpart", LetterName(*removed) + " removed from " + PartitionName(*focus.disk, *focus.partition));
    return Done({"DiskPart successfully removed the drive letter or mount point."});
}

DiskpartOutcome Active(const DiskpartFocus& focus) {
    // ACTIVE reports a missing selection as no partition and needs only a table entry, not a
    // volume record.
    if (!focus.disk || !focus.partition) return NoPartition();
    Result<DiskTable> table = ReadTable(*focus.disk, DiskAccess::ReadWrite);
    if (!table) return Failed(table.error());
    const std::optional<PartitionEntry> entry = NumberedPartition(table->mbr, *focus.partition);
    if (!entry) return PartitionNotValid();
    SetActive(table->mbr, entry->slot);
    if (Status written = WriteTable(*table); !written) return Failed(written.error());
    RecordMachineEvent("diskpart", PartitionName(*focus.disk, *focus.partition) + " marked active");
    return Done({"DiskPart marked the current partition as active."});
}

}  // namespace

DiskpartOutcome RunDiskpartCommand(const DiskpartCommand& command, DiskpartFocus& focus) {
    switch (command.verb) {
        case DiskpartVerb::SelectDisk:
            return SelectDisk(command, focus);
        case DiskpartVerb::SelectPartition:
            return SelectPartition(command, focus);
        case DiskpartVerb::SelectVolume:
            return SelectVolume(command, focus);
        case DiskpartVerb::Clean:
            return Clean(focus);
        case DiskpartVerb::CreatePrimary:
            return CreatePrimary(command, focus);
        case DiskpartVerb::Format:
            return Format(command, focus);
        case DiskpartVerb::Assign:
            return Assign(command, focus);
        case DiskpartVerb::Remove:
            return Remove(command, focus);
        case DiskpartVerb::Active:
            return Active(focus);
        // EXIT gives an outcome with no lines and the succeeded code, which DiskpartMain skips.
        case DiskpartVerb::Exit:
            break;
    }
    return {};
}

}  // namespace orla::sim
