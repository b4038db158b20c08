// The partition table the partitioning tool writes: where new partitions go, how they are numbered, and the
// bytes of their entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/wintools/DiskpartTable.h"

namespace orla::sim {
namespace {

constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint64_t kDisk128 = 128 * kGiB / kSectorSize;

// A table holding partitions {start, sectors} in slot order, each of type NTFS.
BootSector Table(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& partitions) {
    BootSector mbr{};
    int slot = 0;
    for (const auto& [start, sectors] : partitions) {
        WritePartition(mbr, Placement{slot++, 0, start, sectors}, kTypeNtfs, 1);
    }
    return mbr;
}

std::uint32_t MiB(std::uint32_t n) { return n * kSectorsPerMiB; }

struct PlaceCase {
    std::string what;
    BootSector mbr;
    std::uint64_t diskSectors;
    std::optional<std::uint64_t> sizeMb;
    Placement expected;
};

TEST(DiskpartTable, PlacesANewPrimaryPartition) {
    const PlaceCase cases[] = {
        {"first on an empty disk", BootSector{}, kDisk128, 58000, {0, 1, 2048, MiB(58000)}},
        {"right after the first",
         Table({{2048, MiB(58000)}}),
         kDisk128,
         400,
         {1, 2, 2048 + MiB(58000), MiB(400)}},
        {"no size: the whole empty disk",
         BootSector{},
         kDisk128,
         std::nullopt,
         {0, 1, 2048, static_cast<std::uint32_t>(kDisk128 - 2048)}},
        {"no size: the rest after the first",
         Table({{2048, MiB(58000)}}),
         kDisk128,
         std::nullopt,
         {1, 2, 2048 + MiB(58000), static_cast<std::uint32_t>(kDisk128 - 2048 - MiB(58000))}},
        // A gap in front of a partition: the new one is number 1, in the first empty slot.
        {"in a gap before the others", Table({{MiB(100), MiB(10)}}), kDisk128, 50, {1, 1, 2048, MiB(50)}},
        // Gaps of 9 MiB (1-10) and 20 MiB (20-40) before the rest of a 50 MiB disk (45-50: 5 MiB).
        {"first gap large enough",
         Table({{MiB(10), MiB(10)}, {MiB(40), MiB(5)}}),
         MiB(50),
         15,
         {2, 2, MiB(20), MiB(15)}},
        {"first gap of all",
         Table({{MiB(10), MiB(10)}, {MiB(40), MiB(5)}}),
         MiB(50),
         5,
         {2, 1, 2048, MiB(5)}},
        {"no size: the largest gap",
         Table({{MiB(10), MiB(10)}, {MiB(40), MiB(5)}}),
         MiB(50),
         std::nullopt,
         {2, 2, MiB(20), MiB(20)}},
        // A partition that ends off a MiB boundary: the next starts at the following one.
        {"aligned after an odd end", Table({{63, 5000}}), kDisk128, 1, {1, 2, MiB(3), MiB(1)}},
        // The table addresses 2^32 sectors: the rest of a 3 TiB disk lies beyond it.
        {"within 2 TiB",
         BootSector{},
         3 * 1024 * kGiB / kSectorSize,
         std::nullopt,
         {0, 1, 2048, static_cast<std::uint32_t>((1ull << 32) - 2048)}},
    };
    for (const PlaceCase& c : cases) {
        Result<Placement> placed = PlacePrimary(c.mbr, c.diskSectors, c.sizeMb);
        ASSERT_TRUE(placed) << c.what << ": " << placed.error().message;
        EXPECT_EQ(placed->slot, c.expected.slot) << c.what;
        EXPECT_EQ(placed->number, c.expected.number) << c.what;
        EXPECT_EQ(placed->start, c.expected.start) << c.what;
        EXPECT_EQ(placed->sectors, c.expected.sectors) << c.what;
    }
}

TEST(DiskpartTable, RefusesWhatDoesNotFit) {
    const std::string noSpace = "There is not enough usable space for this operation.";
    const struct {
        BootSector mbr;
        std::uint64_t diskSectors;
        std::optional<std::uint64_t> sizeMb;
        std::string message;
    } cases[] = {
        {BootSector{}, kDisk128, 131072, noSpace},  // the whole disk: its first MiB is taken
        {BootSector{}, kDisk128, 1ull << 40, noSpace},
        {BootSector{}, MiB(1) + 2047, std::nullopt, noSpace},
        {Table({{2048, static_cast<std::uint32_t>(kDisk128 - 2048)}}), kDisk128, std::nullopt, noSpace},
        {Table({{MiB(10), MiB(10)}, {MiB(40), MiB(5)}}), MiB(50), 21, noSpace},
        {Table({{MiB(1), MiB(1)}, {MiB(2), MiB(1)}, {MiB(3), MiB(1)}, {MiB(4), MiB(1)}}), kDisk128, 1,
         "The partition table of the disk is full: it holds four primary partitions."},
    };
    for (const auto& c : cases) {
        Result<Placement> placed = PlacePrimary(c.mbr, c.diskSectors, c.sizeMb);
        ASSERT_FALSE(placed) << c.message;
        EXPECT_EQ(placed.error().message, c.message);
    }
}

TEST(DiskpartTable, NumbersPartitionsByTheirPlace) {
    const BootSector mbr = Table({{MiB(100), MiB(1)}, {MiB(1), MiB(1)}, {MiB(50), MiB(1)}});
    const std::vector<PartitionEntry> partitions = Partitions(mbr);
    ASSERT_EQ(partitions.size(), 3u);
    EXPECT_EQ(partitions[0].slot, 1);
    EXPECT_EQ(partitions[1].slot, 2);
    EXPECT_EQ(partitions[2].slot, 0);
    // Without the mark the sector holds no table, whatever its entries say.
    BootSector unmarked = mbr;
    unmarked[511] = 0;
    EXPECT_TRUE(Partitions(unmarked).empty());
}

TEST(DiskpartTable, WritesEntriesAsPartitioningToolsDo) {
    BootSector mbr{};
    mbr[0] = 0xEB;                                  // boot code stays
    for (int i = 446; i < 510; ++i) mbr[i] = 0x5A;  // no mark: these bytes are no table
    WritePartition(mbr, {0, 1, 2048, MiB(58000)}, kTypeNtfs, 0x12345678);
    const std::vector<std::uint8_t> first{0x00, 0x20, 0x21, 0x00, 0x07, 0xFE, 0xFF, 0xFF,
                                          0x00, 0x08, 0x00, 0x00, 0x00, 0x80, 0x14, 0x07};
    EXPECT_EQ(std::vector<std::uint8_t>(mbr.begin() + 446, mbr.begin() + 462), first);
    EXPECT_EQ(std::vector<std::uint8_t>(mbr.begin() + 462, mbr.begin() + 510),
              std::vector<std::uint8_t>(48, 0));
    EXPECT_EQ(mbr[510], 0x55);
    EXPECT_EQ(mbr[511], 0xAA);
    EXPECT_EQ(mbr[0], 0xEB);
    EXPECT_EQ(DiskSignature(mbr), 0x12345678u);
    // A disk that has a signature keeps it.
    WritePartition(mbr, {1, 2, 2048 + MiB(58000), MiB(400)}, kTypeNtfs, 0x9999);
    EXPECT_EQ(DiskSignature(mbr), 0x12345678u);
    SetType(mbr, 1, kTypeFat32);
    SetActive(mbr, 1);
    const std::vector<std::uint8_t> second{0x80, 0xFE, 0xFF, 0xFF, 0x0C, 0xFE, 0xFF, 0xFF,
                                           0x00, 0x88, 0x14, 0x07, 0x00, 0x80, 0x0C, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(mbr.begin() + 462, mbr.begin() + 478), second);
    EXPECT_EQ(mbr[446], 0x00);
    SetActive(mbr, 0);
    EXPECT_EQ(mbr[446], 0x80);
    EXPECT_EQ(mbr[462], 0x00);
}

TEST(DiskpartTable, ChsAddresses) {
    const struct {
        std::uint64_t sector;
        std::array<std::uint8_t, 3> chs;
    } cases[] = {
        {0, {0x00, 0x01, 0x00}},
        {2048, {0x20, 0x21, 0x00}},
        {1000000, {63, 2, 62}},
        {300 * 16065, {0x00, 0x41, 0x2C}},       // cylinder 300: its high bits in the sector byte
        {1024 * 16065 - 1, {0xFE, 0xFF, 0xFF}},  // the last addressable sector
        {1024 * 16065, {0xFE, 0xFF, 0xFF}},      // beyond cylinder 1023
        {1ull << 40, {0xFE, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChsAddress(c.sector), c.chs) << c.sector;
}

}  // namespace
}  // namespace orla::sim
