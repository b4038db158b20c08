/*
 * Keeps the volume records of machine.ini in step with the partitions of the machine's disks and
 * with the folders that hold each volume's files. Every public operation hands its edit to
 * ChangeRecords, which works on the file as it is read under the lock, checks it as a machine, and
 * edits a copy that replaces the file's text only when the edit succeeds. Files are touched only
 * afterwards, at folders the checked records gave. RewriteRecord moves a record between its
 * [volume.D.P] and [drive.L] forms, and NewVolumeFolder picks a folder no record uses.
 * PartitionVolumes merges both forms into one list ordered by disk and partition, which FindVolume
 * and CreateVolume search.
 */
#include "Volumes.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>

namespace orla {

namespace fs = std::filesystem;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Disk 1, partition 2 gives "volume.1.2".
std::string VolumeSection(int disk, int partition) {
    return "volume." + std::to_string(disk) + "." + std::to_string(partition);
}

std::string DriveSection(char letter) { return std::string("drive.") + letter; }

std::string SectionOf(const DriveInfo& volume) {
    // A nonzero letter means the record is a [drive.L]; otherwise both disk and partition must be
    // set, since they are dereferenced unchecked.
    return volume.letter ? DriveSection(volume.letter) : VolumeSection(*volume.disk, *volume.partition);
}

std::string PartitionName(int disk, int partition) {
    return "disk " + std::to_string(disk) + " partition " + std::to_string(partition);
}

Error NoVolume(int disk, int partition) {
    return Error{PartitionName(disk, partition) + " holds no volume", ENOENT};
}

// The ini as a machine, checked as every reader checks it, so the paths its records name stay inside the
// machine folder.
Result<MachineState> CheckedMachine(const fs::path& folder, const IniFile& ini) {
    // The state is built from the ini in hand rather than reread from disk, so the check sees
    // exactly the text the lock holder is about to edit.
    MachineState machine;
    machine.kind = MachineKind::Folder;
    machine.folder = folder;
    machine.ini = ini;
    if (Status read = ReadMachineParts(machine); !read) return read.error();
    return machine;
}

// Changes machine.ini under its lock, judged on the machine as the file reads then. A change that fails
// leaves the file as it was and gives its error.
Status ChangeRecords(const fs::path& folder,
                     const std::function<Status(const MachineState&, IniFile&)>& change) {
    // Stays Ok when the callback never runs, so a failure to read or lock the file comes back
    // through written instead.
    Status changed = Ok();
    Status written = UpdateMachineFile(folder, [&](IniFile& ini) {
        Result<MachineState> machine = CheckedMachine(folder, ini);
        if (!machine) {
            changed = machine.error();
            return;
        }
        // The change edits a copy, so an error half-way through leaves ini exactly as it was read.
        IniFile edited = ini;
        changed = change(*machine, edited);
        if (changed) ini = std::move(edited);
    });
    // A rejected change is reported before any write error, since its message says why nothing
    // changed.
    if (!changed) return changed;
    return written;
}

// Writes the volume's record anew as section `to`: the `first` keys, its path, its other keys but those
// that name its kind and place (type, disk, partition, media), then the `last` keys. The old section goes.
void RewriteRecord(IniFile& ini, const MachineState& machine, const DriveInfo& volume, const std::string& to,
                   const Keys& first, const Keys& last) {
    const std::string from = SectionOf(volume);
    // Keys are gathered from every section whose name matches case-insensitively, so a record
    // spread over repeated sections keeps all its keys.
    Keys kept;
    for (const IniFile::Section& section : ini.Sections()) {
        if (!EqualsNoCase(section.name, from)) continue;
        for (const IniFile::Entry& entry : section.entries) {
            const bool placed = EqualsNoCase(entry.key, "type") || EqualsNoCase(entry.key, "path") ||
                                EqualsNoCase(entry.key, "disk") || EqualsNoCase(entry.key, "partition") ||
                                EqualsNoCase(entry.key, "media");
            // Empty keys are dropped, and the place and kind keys are left for the caller to
            // supply through first and last, since they depend on which form the record takes.
            if (!entry.key.empty() && !placed) kept.emplace_back(entry.key, entry.value);
        }
    }
    // The old section goes before any Set, so when from and to name the same section the rewrite
    // starts from an empty one.
    ini.RemoveSection(from);
    for (const auto& [key, value] : first) ini.Set(to, key, value);
    // Stored relative to the machine folder with forward slashes: <folder>/volumes/disk1-part2
    // becomes volumes/disk1-part2.
    ini.Set(to, "path", volume.hostPath.lexically_relative(machine.folder).generic_string());
    for (const auto& [key, value] : kept) ini.Set(to, key, value);
    for (const auto& [key, value] : last) ini.Set(to, key, value);
}

// The folder for a new volume: volumes/diskD-partP, or with a suffix when a record uses that one already
// (numbers move when a partition is made in front of others, folders do not).
std::string NewVolumeFolder(const MachineState& machine, int disk, int partition) {
    std::vector<fs::path> used;
    // Drive and volume records both count, normalised so that a path spelled with "." or doubled
    // separators still matches.
    for (const auto& [letter, drive] : machine.drives) used.push_back(drive.hostPath.lexically_normal());
    for (const DriveInfo& volume : machine.volumes) used.push_back(volume.hostPath.lexically_normal());
    const std::string base = "volumes/disk" + std::to_string(disk) + "-part" + std::to_string(partition);
    // Suffixes start at -2: with volumes/disk1-part2 taken the next try is volumes/disk1-part2-2,
    // then -3; the loop ends because the records name only finitely many paths.
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (std::find(used.begin(), used.end(), (machine.folder / name).lexically_normal()) == used.end())
            return name;
    }
}

Error FileError(const std::string& what, const fs::path& path, const std::error_code& ec) {
    // The error_code's value is carried as the code, like the errno-style codes elsewhere.
    return Error{"cannot " + what + " " + path.string() + ": " + ec.message(), ec.value()};
}

// Removes everything in the folder, making it when it is missing. Links inside are removed, not followed.
Status EmptyFolder(const fs::path& folder) {
    std::error_code ec;
    // create_directories reports no error when the folder already exists.
    fs::create_directories(folder, ec);
    if (ec) return FileError("make the volume folder", folder, ec);
    // Entries are listed first and removed afterwards, so the iterator never walks a directory
    // that is changing under it.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec) return FileError("read the volume folder", folder, ec);
    // Stops at the first entry that cannot be removed; entries removed before it stay gone.
    for (const fs::path& entry : entries)
        if (fs::remove_all(entry, ec); ec) return FileError("empty the volume folder at", entry, ec);
    return Ok();
}

}  // namespace

std::vector<DriveInfo> PartitionVolumes(const MachineState& machine) {
    std::vector<DriveInfo> volumes;
    // Only drives with both a disk and a partition number lie on a partition; a drive with just a
    // disk is left out here.
    for (const auto& [letter, drive] : machine.drives)
        if (drive.disk && drive.partition) volumes.push_back(drive);
    volumes.insert(volumes.end(), machine.volumes.begin(), machine.volumes.end());
    // Records of both forms interleave by (disk, partition): a drive on 0.1 sorts between volumes
    // 0.0 and 0.2.
    std::sort(volumes.begin(), volumes.end(), [](const DriveInfo& a, const DriveInfo& b) {
        return std::pair(*a.disk, *a.partition) < std::pair(*b.disk, *b.partition);
    });
    return volumes;
}

std::optional<DriveInfo> FindVolume(const MachineState& machine, int disk, int partition) {
    // The merged list is built and sorted anew on every call.
    for (const DriveInfo& volume : PartitionVolumes(machine))
        if (*volume.disk == disk && *volume.partition == partition) return volume;
    return std::nullopt;
}

Status CreateVolume(const fs::path& machine, int disk, int partition, long long sizeMb) {
    fs::path folder;
    Status recorded = ChangeRecords(machine, [&](const MachineState& state, IniFile& ini) {
        std::vector<DriveInfo> volumes = PartitionVolumes(state);
        // From the highest number down, so that no record lands on one not yet moved.
        for (auto volume = volumes.rbegin(); volume != volumes.rend(); ++volume) {
            // Example: disk 1 holds partitions 0, 1 and 2 and a partition is made at 1: 2 becomes
            // 3, then 1 becomes 2, which frees 1 for the new record.
            if (*volume->disk != disk || *volume->partition < partition) continue;
            const int next = *volume->partition + 1;
            // A lettered volume keeps its [drive.L] section; only its partition key changes.
            if (volume->letter)
                ini.Set(DriveSection(volume->letter), "partition", std::to_string(next));
            else
                RewriteRecord(ini, state, *volume, VolumeSection(disk, next), {}, {});
        }
        // Folders stay with their records, so a moved volume keeps its old folder name and the new
        // one may need a suffix.
        const std::string name = NewVolumeFolder(state, disk, partition);
        folder = state.folder / name;
        const std::string section = VolumeSection(disk, partition);
        ini.Set(section, "path", name);
        // An empty label and fs RAW describe a partition without a file system yet.
        ini.Set(section, "label", "");
        ini.Set(section, "fs", "RAW");
        ini.Set(section, "size_mb", std::to_string(sizeMb));
        return Ok();
    });
    if (!recorded) return recorded;
    // The folder is emptied only after the records are written, so a failed write never touches
    // files.
    return EmptyFolder(folder);
}

Status FormatVolume(const fs::path& machine, int disk, int partition, std::string_view fileSystem,
                    std::string_view label, long long sizeMb) {
    fs::path folder;
    Status recorded = ChangeRecords(machine, [&](const MachineState& state, IniFile& ini) {
        std::string section;
        // An existing volume keeps its section, letter and folder; only a partition without one
        // gets a new [volume.D.P] and folder.
        if (std::optional<DriveInfo> volume = FindVolume(state, disk, partition)) {
            section = SectionOf(*volume);
            folder = volume->hostPath;
        } else {
            const std::string name = NewVolumeFolder(state, disk, partition);
            section = VolumeSection(disk, partition);
            folder = state.folder / name;
            ini.Set(section, "path", name);
        }
        ini.Set(section, "label", label);
        ini.Set(section, "fs", fileSystem);
        ini.Set(section, "size_mb", std::to_string(sizeMb));
        return Ok();
    });
    if (!recorded) return recorded;
    // The volume's existing files are deleted here, once the record names the folder.
    return EmptyFolder(folder);
}

Status DropDiskVolumes(const fs::path& machine, int disk) {
    std::vector<fs::path> folders;
    Status recorded = ChangeRecords(machine, [&](const MachineState& state, IniFile& ini) {
        // A drive on the disk without a partition number lies on it as well.
        for (const auto& [letter, drive] : state.drives) {
            // drive.disk is optional; a drive with no disk number never equals disk and stays.
            if (drive.disk != disk) continue;
            ini.RemoveSection(DriveSection(letter));
            folders.push_back(drive.hostPath);
        }
        for (const DriveInfo& volume : state.volumes) {
            if (volume.disk != disk) continue;
            ini.RemoveSection(SectionOf(volume));
            folders.push_back(volume.hostPath);
        }
        return Ok();
    });
    if (!recorded) return recorded;
    Status removed = Ok();
    // Every folder is tried and only the first failure is reported; the records are already gone
    // whatever happens here.
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (fs::remove_all(folder, ec); ec && removed)
            removed = FileError("remove the volume folder", folder, ec);
    }
    return removed;
}

Result<LetterChange> AssignLetter(const fs::path& machine, int disk, int partition,
                                  std::optional<char> letter) {
    LetterChange change;
    Status recorded = ChangeRecords(machine, [&](const MachineState& state, IniFile& ini) -> Status {
        const std::optional<DriveInfo> volume = FindVolume(state, disk, partition);
        if (!volume) return NoVolume(disk, partition);
        // Checked inside the change, so a bad letter aborts before anything is written.
        if (letter && (*letter < 'A' || *letter > 'Z'))
            return Error{std::string("\"") + *letter + "\" is no drive letter", EINVAL};
        // The volume's own letter counts as in use too, so asking for the letter it already holds
        // fails with EEXIST.
        if (letter && state.drives.count(*letter))
            return Error{std::string(1, *letter) + ": is in use already", EEXIST};
        char given = letter.value_or(0);
        // Takes the lowest free letter from C: upward, never A or B: with C and D taken it gives
        // E.
        for (char next = 'C'; !given && next <= 'Z'; ++next)
            if (!state.drives.count(next)) given = next;
        if (!given) return Error{"every drive letter from C: to Z: is in use", ENOSPC};
        const auto held = state.disks.find(disk);
        // A disk with no [disk.n] record counts as fixed.
        const bool removable = held != state.disks.end() && held->second.removable;
        // The record becomes [drive.given] with type first and disk and partition last;
        // RewriteRecord removes the old section, which frees a letter the volume held.
        RewriteRecord(ini, state, *volume, DriveSection(given), {{"type", removable ? "removable" : "fixed"}},
                      {{"disk", std::to_string(disk)}, {"partition", std::to_string(partition)}});
        change = {given, volume->letter};
        return Ok();
    });
    if (!recorded) return recorded.error();
    return change;
}

Result<char> RemoveLetter(const fs::path& machine, int disk, int partition, std::optional<char> letter) {
    char removed = 0;
    Status recorded = ChangeRecords(machine, [&](const MachineState& state, IniFile& ini) -> Status {
        const std::optional<DriveInfo> volume = FindVolume(state, disk, partition);
        if (!volume) return NoVolume(disk, partition);
        // Fails when the volume has no letter, or a letter was named and differs from the one it
        // holds.
        if (!volume->letter || (letter && *letter != volume->letter))
            return Error{"the volume of " + PartitionName(disk, partition) + " holds no such drive letter",
                         ENOENT};
        // Back in [volume.D.P] form the section name carries disk and partition, and RewriteRecord
        // drops the type, disk and partition keys.
        RewriteRecord(ini, state, *volume, VolumeSection(disk, partition), {}, {});
        removed = volume->letter;
        return Ok();
    });
    if (!recorded) return recorded.error();
    return removed;
}

}  // namespace orla
