// The master boot record's partition table as the partitioning tool reads and writes it: four 16-byte
// entries at 446, the mark 55 AA at 510, the disk signature at 440. Pure functions over the sector.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/RawDisk.h"
#include "platform/Result.h"

namespace orla::sim {

using BootSector = std::array<std::uint8_t, kSectorSize>;

constexpr std::uint32_t kSectorsPerMiB = (1u << 20) / kSectorSize;
constexpr std::uint8_t kTypeNtfs = 0x07;
constexpr std::uint8_t kTypeFat32 = 0x0C;
constexpr std::uint8_t kActive = 0x80;

struct PartitionEntry {
    int slot = 0;  // 0-3: which of the four entries
    std::uint8_t status = 0;
    std::uint8_t type = 0;
    std::uint32_t start = 0;    // first sector
    std::uint32_t sectors = 0;  // length in sectors
};

// The partitions of the table in order of their place on the disk: partition n is element n - 1. An entry
// of type 0 or without sectors is empty; a sector without the mark 55 AA holds no table at all.
std::vector<PartitionEntry> Partitions(const BootSector& mbr);

struct Placement {
    int slot = 0;
    int number = 0;  // the partition's number once made (1-based, by place on the disk)
    std::uint32_t start = 0;
    std::uint32_t sectors = 0;
};

// Where a new primary partition of sizeMb MiB (at least 1) goes: the first free extent that holds it, its
// start rounded up to a whole MiB (sector 2048 first), in the first empty entry. Without a size, the largest
// free extent (the first of equals) in whole MiB. Only the first 2^32 sectors can be addressed by the table.
// The error is the tool's message: the table is full, or no extent is large enough.
Result<Placement> PlacePrimary(const BootSector& mbr, std::uint64_t diskSectors,
                               std::optional<std::uint64_t> sizeMb);

// Writes the entry of a new partition (not active, CHS and LBA fields) and the mark; a sector that held no
// table has its four entries cleared first, and one without a disk signature gets `signature` (not 0).
void WritePartition(BootSector& mbr, const Placement& placement, std::uint8_t type, std::uint32_t signature);

void SetType(BootSector& mbr, int slot, std::uint8_t type);
// Marks the slot active and every other entry not active.
void SetActive(BootSector& mbr, int slot);

// The CHS field of a sector as written for 255 heads and 63 sectors a track; FE FF FF beyond cylinder 1023.
std::array<std::uint8_t, 3> ChsAddress(std::uint64_t sector);

std::uint32_t DiskSignature(const BootSector& mbr);

}  // namespace orla::sim
