// Volumes on the partitions of the machine's disks: how a partition's volume is made, emptied, dropped and
// given a drive letter, and where its files are. Today a volume's files are a folder of the machine; this
// is the one place that changes when volumes become file systems inside the disk images.
//
// A volume's record is its [drive.L] with disk and partition while it has a drive letter, else its
// [volume.D.P]; the drive record is what the rest of the system reads. Every change rewrites machine.ini
// through UpdateMachineFile, judged on the file as it is read under the lock, and touches files only where
// a checked record of the machine says they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "Machine.h"
#include "Result.h"

namespace orla {

// The volumes on partitions ([drive.L] with disk and partition, and [volume.D.P]), ordered by disk and
// then partition: the numbers the partitioning tool gives volumes, from 0.
std::vector<DriveInfo> PartitionVolumes(const MachineState& machine);

// The volume of partition `partition` of disk `disk`, if it has one.
std::optional<DriveInfo> FindVolume(const MachineState& machine, int disk, int partition);

// A new partition numbered `partition` gets a volume without a file system ("RAW"), label or letter, in a
// new empty folder. Partition numbers follow places on the disk, so the volumes of the partitions numbered
// `partition` and above move up one number.
Status CreateVolume(const std::filesystem::path& machine, int disk, int partition, long long sizeMb);

// Empties the partition's volume (made anew when it has none) and records its file system, label and size.
Status FormatVolume(const std::filesystem::path& machine, int disk, int partition,
                    std::string_view fileSystem, std::string_view label, long long sizeMb);

// Drops every volume on the disk, with its drive letter and its files: the disk holds no partition now.
Status DropDiskVolumes(const std::filesystem::path& machine, int disk);

struct LetterChange {
    char letter = 0;    // the letter given
    char previous = 0;  // the letter the volume had before, 0 when none
};

// Gives the partition's volume the letter (a letter is free when the machine has no [drive.L]), or the
// first free one from C: upward; a letter the volume had is freed. Fails with EEXIST when the letter is not
// free, ENOSPC when no letter is, ENOENT when the partition has no volume.
Result<LetterChange> AssignLetter(const std::filesystem::path& machine, int disk, int partition,
                                  std::optional<char> letter);

// Takes the drive letter from the partition's volume; the volume and its files stay. With a letter given,
// only when the volume holds that one. Fails with ENOENT when the volume has no (such) letter or there is
// no volume. Gives the letter removed.
Result<char> RemoveLetter(const std::filesystem::path& machine, int disk, int partition,
                          std::optional<char> letter);

}  // namespace orla
