// Raw physical drives on a machine whose [disk.n] are image files; the version query.
#include "platform/RawDisk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/SystemInfo.h"
#include "tests/platform/MachineFixture.h"

namespace orla::test {
namespace {

// 255 heads × 63 sectors × 512 bytes gives 8,225,280 bytes per cylinder. Geometry is derived from
// the image size in these units.
constexpr std::uint64_t kCylinderBytes = 255ull * 63 * 512;

class RawDiskTest : public MachineTest {
  protected:
    // A sparse image of the given size in disks/, listed as [disk.n] with the extra keys.
    std::filesystem::path AddDisk(int number, std::uint64_t size,
                                  const std::string& keys = "media = fixed\n") {
        std::filesystem::path image = Host("disks/disk" + std::to_string(number) + ".img");
        std::filesystem::create_directories(image.parent_path());
        { std::ofstream(image, std::ios::binary); }
        std::filesystem::resize_file(image, size);
        // Each disk appends its own [disk.n] section to machine.ini, with media = fixed unless
        // other keys are given.
        std::ofstream ini(Host("machine.ini"), std::ios::app);
        ini << "[disk." << number << "]\nimage = disks/disk" << number << ".img\n" << keys;
        return image;
    }

    // Records a failure and returns nullptr, so callers ASSERT on the pointer before using it.
    static std::unique_ptr<RawDisk> Open(std::string_view name, DiskAccess access = DiskAccess::ReadWrite) {
        auto disk = OpenPhysicalDrive(name, access, DiskShare::ReadWrite);
        EXPECT_TRUE(disk.ok()) << disk.error().message;
        return disk.ok() ? std::move(*disk) : nullptr;
    }
};

TEST_F(RawDiskTest, NameIsCaseInsensitiveAndGeometryComesFromTheSize) {
    // Three whole cylinders plus 4096 bytes report 3 cylinders, since a partial cylinder is not
    // counted. totalBytes still keeps the extra 4096.
    AddDisk(0, 3 * kCylinderBytes + 4096);
    AddDisk(1, kCylinderBytes, "media = removable\n");
    auto disk0 = Open("\\\\.\\PhysicalDrive0");
    auto disk1 = Open("\\\\.\\PHYSICALDRIVE1");
    ASSERT_TRUE(disk0 && disk1);
    auto g0 = disk0->Geometry();
    ASSERT_TRUE(g0.ok());
    EXPECT_EQ(g0->cylinders, 3u);
    EXPECT_EQ(g0->tracksPerCylinder, 255u);
    EXPECT_EQ(g0->sectorsPerTrack, 63u);
    EXPECT_EQ(g0->bytesPerSector, 512u);
    EXPECT_EQ(g0->totalBytes, 3 * kCylinderBytes + 4096);
    EXPECT_EQ(g0->mediaType, MediaType::Fixed);
    EXPECT_EQ(disk1->Geometry()->mediaType, MediaType::Removable);
}

TEST_F(RawDiskTest, OpenFailsForMissingDisksAndOtherNames) {
    AddDisk(0, kCylinderBytes);
    // Each name fails with ENOENT: a drive that is not listed, a missing number, trailing
    // characters, a negative number, a plain file path and a volume name.
    for (const char* name : {"\\\\.\\PHYSICALDRIVE1", "\\\\.\\PHYSICALDRIVE", "\\\\.\\PHYSICALDRIVE0x",
                             "\\\\.\\PHYSICALDRIVE-1", "C:\\disk0.img", "\\\\.\\C:"}) {
        auto disk = OpenPhysicalDrive(name, DiskAccess::Read, DiskShare::Read);
        ASSERT_FALSE(disk.ok()) << name;
        EXPECT_EQ(disk.error().code, ENOENT) << name;
    }
}

TEST_F(RawDiskTest, OpenFailsWithoutAMachine) {
    AddDisk(0, kCylinderBytes);
    // With ORLA_MACHINE unset, the open fails even though disk 0 is listed.
    unsetenv("ORLA_MACHINE");
    EXPECT_FALSE(OpenPhysicalDrive("\\\\.\\PHYSICALDRIVE0", DiskAccess::Read, DiskShare::Read).ok());
}

TEST_F(RawDiskTest, TransfersAtOffsetsBeyondFourGigabytes) {
    const std::uint64_t size = 6ull << 30;  // sparse: takes no room
    auto image = AddDisk(0, size);
    auto disk = Open("\\\\.\\PHYSICALDRIVE0");
    ASSERT_TRUE(disk);
    std::array<std::uint8_t, 1024> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7);
    // 5 GiB + 1536 is sector-aligned and above 32 bits. A truncated offset would land at byte
    // 1536.
    const std::uint64_t offset = (5ull << 30) + 512 * 3;
    ASSERT_TRUE(disk->WriteAt(offset, out.data(), 1024).ok());
    std::array<std::uint8_t, 1024> in{};
    ASSERT_TRUE(disk->ReadAt(offset, in.data(), 1024).ok());
    EXPECT_EQ(in, out);
    // Where the bytes landed, seen from outside: not at the offset cut to 32 bits.
    std::ifstream file(image, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    char first = 0;
    file.read(&first, 1);
    EXPECT_EQ(static_cast<std::uint8_t>(first), out[0]);
    // The write did not grow the sparse image.
    EXPECT_EQ(std::filesystem::file_size(image), size);
}

TEST_F(RawDiskTest, TransfersPastTheEndFailAndTheImageNeverGrows) {
    auto image = AddDisk(0, kCylinderBytes);
    auto disk = Open("\\\\.\\PHYSICALDRIVE0");
    ASSERT_TRUE(disk);
    std::array<std::uint8_t, 1024> buffer{};
    struct Case {
        std::uint64_t offset;
        std::uint32_t bytes;
        int code;
    } cases[] = {
        {kCylinderBytes, 512, ENXIO},         // the first sector after the end
        {kCylinderBytes - 512, 1024, ENXIO},  // straddling the end: no short transfer
        {~0ull - 511, 512, ENXIO},            // offset + bytes overflows
        {100, 512, EINVAL},                   // not on a sector boundary
        {0, 100, EINVAL},                     // not whole sectors
    };
    for (const Case& c : cases) {
        auto read = disk->ReadAt(c.offset, buffer.data(), c.bytes);
        auto write = disk->WriteAt(c.offset, buffer.data(), c.bytes);
        ASSERT_FALSE(read.ok()) << c.offset;
        ASSERT_FALSE(write.ok()) << c.offset;
        EXPECT_EQ(read.error().code, c.code) << c.offset;
        EXPECT_EQ(write.error().code, c.code) << c.offset;
    }
    // Failed writes did not grow the image, and the last sector is still readable, so the bound is
    // exact.
    EXPECT_EQ(std::filesystem::file_size(image), kCylinderBytes);
    EXPECT_TRUE(disk->ReadAt(kCylinderBytes - 512, buffer.data(), 512).ok());
}

TEST_F(RawDiskTest, AccessModeIsEnforced) {
    AddDisk(0, kCylinderBytes);
    std::array<std::uint8_t, 512> buffer{};
    auto reader = Open("\\\\.\\PHYSICALDRIVE0", DiskAccess::Read);
    auto writer = Open("\\\\.\\PHYSICALDRIVE0", DiskAccess::Write);
    ASSERT_TRUE(reader && writer);
    EXPECT_TRUE(reader->ReadAt(0, buffer.data(), 512).ok());
    auto refused = reader->WriteAt(0, buffer.data(), 512);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, EBADF);
    EXPECT_TRUE(writer->WriteAt(0, buffer.data(), 512).ok());
    // A handle opened for writing only cannot read.
    EXPECT_FALSE(writer->ReadAt(0, buffer.data(), 512).ok());
}

TEST_F(RawDiskTest, BadSectorsFailEveryTransferThatTouchesThem) {
    // Sectors 0 and 53 are bad. The write at 52×512 of 1024 bytes covers sectors 52–53 and fails.
    // The read at 512 of 2048 bytes covers sectors 1–4 and succeeds, as does the write to sector
    // 54.
    AddDisk(0, kCylinderBytes, "bad_sectors = 0, 53\n");
    auto disk = Open("\\\\.\\PHYSICALDRIVE0");
    ASSERT_TRUE(disk);
    std::array<std::uint8_t, 2048> buffer{};
    EXPECT_EQ(disk->ReadAt(0, buffer.data(), 512).error().code, EIO);
    EXPECT_EQ(disk->WriteAt(52 * 512, buffer.data(), 1024).error().code, EIO);
    EXPECT_TRUE(disk->ReadAt(512, buffer.data(), 2048).ok());
    EXPECT_TRUE(disk->WriteAt(54 * 512, buffer.data(), 512).ok());
}

TEST_F(RawDiskTest, OsVersionFromTheMachineWithDefaults) {
    // Without a [system] section the values are platform 2, version 6.0.
    OsVersion version = GetOsVersion();
    EXPECT_EQ(version.platformId, 2);
    EXPECT_EQ(version.major, 6);
    EXPECT_EQ(version.minor, 0);
    // machine.ini is overwritten, and the next call reads the new values, so nothing is cached
    // between calls.
    WriteFile(Host("machine.ini"), "[system]\nplatform = 1\nmajor = 4\n");
    version = GetOsVersion();
    EXPECT_EQ(version.platformId, 1);
    EXPECT_EQ(version.major, 4);
    EXPECT_EQ(version.minor, 0);  // missing key: default
}

}  // namespace
}  // namespace orla::test
