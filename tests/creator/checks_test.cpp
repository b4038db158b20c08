// The source's size and the stick's capacity at their boundaries, on a creator machine.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "CreatorMachine.h"
#include "creator/CreatorChecks.h"

using namespace orla::test;
using namespace mediant;

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// A sparse file of the size: the search reports it without the disk holding it.
void MakeFile(const std::filesystem::path& path, std::uint64_t size) {
    std::filesystem::create_directories(path.parent_path());
    WriteFile(path, "");
    std::filesystem::resize_file(path, size);
}

}  // namespace

TEST(CreatorChecksTest, RequiredSizeAddsEveryBasePartInWholeMegabytes) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::uint64_t>> files;  // under D:\PRELOAD
        RequiredSize expected;
    } cases[] = {
        {"no image", {}, {0, 2}},
        {"one part", {{"BASE.WIM", 700 * kMiB + 5}}, {700, 0}},
        {"several parts, sum rounded down once",
         {{"BASE.WIM", 3 * kMiB / 2}, {"BASE2.WIM", 3 * kMiB / 2}, {"Base3.wim", kMiB}},
         {4, 0}},
        {"other images are not counted",
         {{"BASE.WIM", 10 * kMiB}, {"DATA.WIM", 50 * kMiB}, {"BASE.TXT", kMiB}},
         {10, 0}},
        {"parts beyond 4 GiB in all", {{"BASE.WIM", 3ULL << 30}, {"BASE2.WIM", 3ULL << 30}}, {6144, 0}},
        {"under one megabyte", {{"BASE.WIM", kMiB - 1}}, {0, 18}},
    };
    for (const Case& c : cases) {
        CreatorMachine machine;
        std::filesystem::remove_all(machine.Drive('D') / "PRELOAD");
        for (const auto& [name, size] : c.files) MakeFile(machine.Drive('D') / "PRELOAD" / name, size);
        const RequiredSize size = QueryRequiredSize("D:");
        EXPECT_EQ(size.megabytes, c.expected.megabytes) << c.name;
        EXPECT_EQ(size.error, c.expected.error) << c.name;
    }
}

TEST(CreatorChecksTest, CapacityIsTheWholeVolumeInMegabytes) {
    CreatorMachine machine({"--stick-mb", "7600"});
    // What the stick holds already does not count against it: it is formatted first.
    MakeFile(machine.Drive('E') / "old.bin", 100 * kMiB);
    EXPECT_EQ(TargetCapacityMb("E:"), 7600u);
    EXPECT_EQ(TargetCapacityMb("Q:"), 0u) << "no such drive";
    machine.Machine().Set("drive.E.media=0");
    EXPECT_EQ(TargetCapacityMb("E:"), 0u) << "no medium";
}

TEST(CreatorChecksTest, TheStickMustHoldTheImageWithRoomAndReachTheSmallestSize) {
    struct Case {
        std::uint64_t capacity;
        int required;
        bool enough;
    } cases[] = {
        {7599, 0, false},
        {7600, 0, true},
        {7600, 7100, true},
        {7600, 7101, false},
        {9000, 8500, true},
        {9000, 8501, false},
        {0, 0, false},
        {UINT64_MAX, 2000000000, true},
        // A negative figure compared unsigned is never enough room.
        {UINT64_MAX - 1, -501, false},
        {8000, -500, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapacityEnough(c.capacity, c.required), c.enough) << c.capacity << " MB for " << c.required;
}
