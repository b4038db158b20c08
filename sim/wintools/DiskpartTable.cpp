/*
 * Reads and edits an MBR sector held in memory as a BootSector; no function here reaches a disk.
 * Each of the four 16-byte entries from offset 446 holds a status byte, a first CHS address, a
 * type byte, a last CHS address, then a 32-bit little-endian start and sector count. The disk
 * signature sits at 440 and the 55 AA mark at 510. Partitions lists used slots by start,
 * PlacePrimary chooses where a new partition goes, and WritePartition, SetType and SetActive
 * change the bytes the caller writes back.
 */
#include "sim/wintools/DiskpartTable.h"

#include <algorithm>
#include <cerrno>

namespace orla::sim {

namespace {

constexpr std::size_t kTable = 446;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kSignature = 440;
constexpr std::size_t kMark = 510;
constexpr int kSlots = 4;
// 32-bit sector fields address the first 2^32 sectors.
constexpr std::uint64_t kAddressable = 1ull << 32;
constexpr std::uint64_t kHeads = 255;
constexpr std::uint64_t kSectorsPerTrack = 63;
constexpr std::uint64_t kLastCylinder = 1023;

std::uint32_t Le32(const BootSector& mbr, std::size_t at) {
    return static_cast<std::uint32_t>(mbr[at]) | static_cast<std::uint32_t>(mbr[at + 1]) << 8 |
           static_cast<std::uint32_t>(mbr[at + 2]) << 16 | static_cast<std::uint32_t>(mbr[at + 3]) << 24;
}

void PutLe32(BootSector& mbr, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) mbr[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t EntryAt(int slot) { return kTable + static_cast<std::size_t>(slot) * kEntrySize; }

bool HasMark(const BootSector& mbr) { return mbr[kMark] == 0x55 && mbr[kMark + 1] == 0xAA; }

std::uint64_t RoundUpToMiB(std::uint64_t sector) {
    return (sector + kSectorsPerMiB - 1) / kSectorsPerMiB * kSectorsPerMiB;
}

// A free stretch of the disk from an aligned start, in whole MiB.
struct Extent {
    std::uint64_t start = 0;
    std::uint64_t mebibytes = 0;
};

std::vector<Extent> FreeExtents(const std::vector<PartitionEntry>& partitions, std::uint64_t diskSectors) {
    const std::uint64_t end = std::min(diskSectors, kAddressable);
    std::vector<Extent> extents;
    // The cursor starts one MiB in, leaving room for the table, and the scan stops at 2^32
    // sectors. Gap starts are rounded up to a MiB and gaps under a MiB are dropped. With M =
    // kSectorsPerMiB, one partition over [M, 101M) on a 200 MiB disk leaves one 99 MiB extent at
    // 101M.
    std::uint64_t cursor = kSectorsPerMiB;
    const auto addGap = [&](std::uint64_t gapEnd) {
        const std::uint64_t start = RoundUpToMiB(cursor);
        if (start < gapEnd && (gapEnd - start) >= kSectorsPerMiB)
            extents.push_back({start, (gapEnd - start) / kSectorsPerMiB});
    };
    for (const PartitionEntry& partition : partitions) {
        addGap(std::min<std::uint64_t>(partition.start, end));
        // max keeps the cursor from moving back when a partition overlaps or lies inside an
        // earlier one.
        cursor = std::max<std::uint64_t>(cursor, std::uint64_t{partition.start} + partition.sectors);
    }
    addGap(end);
    return extents;
}

}  // namespace

std::vector<PartitionEntry> Partitions(const BootSector& mbr) {
    std::vector<PartitionEntry> partitions;
    // A sector without the mark, such as one CLEAN zeroed, has no partitions, and a slot with type
    // 0 or size 0 counts as empty. The stable sort keeps slot order for equal starts.
    if (!HasMark(mbr)) return partitions;
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::size_t at = EntryAt(slot);
        const PartitionEntry entry{slot, mbr[at], mbr[at + 4], Le32(mbr, at + 8), Le32(mbr, at + 12)};
        if (entry.type != 0 && entry.sectors != 0) partitions.push_back(entry);
    }
    std::stable_sort(partitions.begin(), partitions.end(),
                     [](const PartitionEntry& a, const PartitionEntry& b) { return a.start < b.start; });
    return partitions;
}

Result<Placement> PlacePrimary(const BootSector& mbr, std::uint64_t diskSectors,
                               std::optional<std::uint64_t> sizeMb) {
    const std::vector<PartitionEntry> partitions = Partitions(mbr);
    if (partitions.size() >= kSlots)
        return Error{"The partition table of the disk is full: it holds four primary partitions.", EMLINK};
    const std::vector<Extent> extents = FreeExtents(partitions, diskSectors);
    const Extent* chosen = nullptr;
    for (const Extent& extent : extents) {
        // With a size, the first extent in disk order that holds it wins; without one the largest
        // wins, and ties go to the earlier.
        if (sizeMb && extent.mebibytes >= *sizeMb) {
            chosen = &extent;
            break;
        }
        if (!sizeMb && (!chosen || extent.mebibytes > chosen->mebibytes)) chosen = &extent;
    }
    if (!chosen) return Error{"There is not enough usable space for this operation.", ENOSPC};
    Placement placement;
    // The slot is the first unused one, counting up from Placement's default. The number is 1 plus
    // the partitions starting earlier, so a partition placed between two others becomes number 2.
    while (std::any_of(partitions.begin(), partitions.end(),
                       [&](const PartitionEntry& used) { return used.slot == placement.slot; }))
        ++placement.slot;
    placement.start = static_cast<std::uint32_t>(chosen->start);
    // The extent ends at or below 2^32 sectors, so both its start and the size in sectors fit the
    // 32-bit fields.
    placement.sectors = static_cast<std::uint32_t>(sizeMb.value_or(chosen->mebibytes) * kSectorsPerMiB);
    placement.number = 1 + static_cast<int>(std::count_if(
                               partitions.begin(), partitions.end(),
                               [&](const PartitionEntry& used) { return used.start < placement.start; }));
    return placement;
}

void WritePartition(BootSector& mbr, const Placement& placement, std::uint8_t type, std::uint32_t signature) {
    // Without the mark only the four entries are cleared, keeping the boot code and signature
    // bytes.
    if (!HasMark(mbr)) std::fill(mbr.begin() + kTable, mbr.begin() + kMark, std::uint8_t{0});
    if (DiskSignature(mbr) == 0) PutLe32(mbr, kSignature, signature);
    const std::size_t at = EntryAt(placement.slot);
    const std::array<std::uint8_t, 3> first = ChsAddress(placement.start);
    const std::array<std::uint8_t, 3> last =
        ChsAddress(std::uint64_t{placement.start} + placement.sectors - 1);
    // The new entry is inactive; the mark is written last, so even a blank sector now lists the
    // partition.
    mbr[at] = 0;
    std::copy(first.begin(), first.end(), mbr.begin() + at + 1);
    mbr[at + 4] = type;
    std::copy(last.begin(), last.end(), mbr.begin() + at + 5);
    PutLe32(mbr, at + 8, placement.start);
    PutLe32(mbr, at + 12, placement.sectors);
    mbr[kMark] = 0x55;
    mbr[kMark + 1] = 0xAA;
}

void SetType(BootSector& mbr, int slot, std::uint8_t type) { mbr[EntryAt(slot) + 4] = type; }

void SetActive(BootSector& mbr, int slot) {
    // Every other slot's status is zeroed, empty slots included, so at most one slot is active.
    for (int other = 0; other < kSlots; ++other) mbr[EntryAt(other)] = other == slot ? kActive : 0;
}

std::array<std::uint8_t, 3> ChsAddress(std::uint64_t sector) {
    // Uses 255 heads and 63 sectors per track, so sector 2048 gives head 32, sector 33, cylinder
    // 0. Past cylinder 1023 it returns FE FF FF instead, and the top two cylinder bits go into the
    // high bits of the sector byte.
    const std::uint64_t cylinder = sector / (kHeads * kSectorsPerTrack);
    if (cylinder > kLastCylinder) return {0xFE, 0xFF, 0xFF};
    const std::uint64_t head = sector / kSectorsPerTrack % kHeads;
    const std::uint64_t inTrack = sector % kSectorsPerTrack + 1;
    return {static_cast<std::uint8_t>(head), static_cast<std::uint8_t>(inTrack | ((cylinder >> 2) & 0xC0)),
            static_cast<std::uint8_t>(cylinder & 0xFF)};
}

std::uint32_t DiskSignature(const BootSector& mbr) { return Le32(mbr, kSignature); }

}  // namespace orla::sim
