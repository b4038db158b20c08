#include "platform/Files.h"

#include <algorithm>
#include <fstream>

#include "platform/Drives.h"
#include "platform/Environment.h"
#include "tests/platform/MachineFixture.h"

namespace orla::test {
namespace {

class FilesTest : public MachineTest {};

TEST_F(FilesTest, TextModeWritesCrLfAndReadsItBack) {
    ASSERT_TRUE(WriteWholeFile("X:\\a.txt", "one\ntwo\r\n\nthree", true));
    EXPECT_EQ(ReadFile(Host("drives/X/a.txt")), "one\r\ntwo\r\r\n\r\nthree");
    auto file = OpenFile("X:\\A.TXT", OpenMode::Read, true);
    ASSERT_TRUE(file);
    std::string back;
    int c;
    while ((c = std::fgetc(file->get())) != EOF) back += static_cast<char>(c);
    EXPECT_EQ(back, "one\ntwo\r\n\nthree");
}

TEST_F(FilesTest, AppendModeKeepsWhatWasThere) {
    ASSERT_TRUE(WriteWholeFile("X:\\log.txt", "a\n", true));
    auto file = OpenFile("x:\\LOG.txt", OpenMode::Append, true);
    ASSERT_TRUE(file);
    std::fputs("b\n", file->get());
    file->reset();
    EXPECT_EQ(ReadFile(Host("drives/X/log.txt")), "a\r\nb\r\n");
}

TEST_F(FilesTest, FindFilesReportsNamesSizesAndAttributesInOrder) {
    WriteFile(Host("drives/C/b.wim"), "12345");
    WriteFile(Host("drives/C/A.WIM"), "1");
    WriteFile(Host("drives/C/sys.wim"), "");
    WriteFile(Host("drives/C/other.txt"), "");
    std::filesystem::create_directories(Host("drives/C/sub.wim"));
    ASSERT_TRUE(SetAttributes("C:\\sys.wim", attrib::kSystem | attrib::kHidden));
    auto found = FindFiles("c:\\*.wim");
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, "A.WIM");
    EXPECT_EQ(found[1].name, "b.wim");
    EXPECT_EQ(found[1].size, 5u);
    EXPECT_EQ(found[2].name, "sub.wim");
    EXPECT_TRUE(found[2].IsFolder());
    EXPECT_EQ(found[3].attributes & (attrib::kSystem | attrib::kHidden), attrib::kSystem | attrib::kHidden);
    EXPECT_TRUE(FindFiles("C:\\missing\\*.*").empty());
}

TEST_F(FilesTest, CopyReportsProgressRefusesOverwriteAndKeepsHoles) {
    {
        std::ofstream big(Host("drives/X/big.bin"), std::ios::binary);
        big.seekp((64 << 20) - 4);
        big << "tail";
    }
    std::vector<std::uint64_t> seen;
    ASSERT_TRUE(CopyFileWithProgress("X:\\big.bin", "C:\\big.bin",
                                     [&](std::uint64_t done, std::uint64_t) { seen.push_back(done); }, true));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 64u << 20);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::filesystem::file_size(Host("drives/C/big.bin")), 64u << 20);
    EXPECT_EQ(ReadFile(Host("drives/C/big.bin")).substr((64 << 20) - 4), "tail");

    auto again = CopyFileWithProgress("X:\\big.bin", "C:\\BIG.bin", nullptr, true);
    EXPECT_FALSE(again);
    EXPECT_EQ(ReadFile(Host("drives/C/big.bin")).substr((64 << 20) - 4), "tail");
    EXPECT_FALSE(CopyFileWithProgress("X:\\none.bin", "C:\\none.bin", nullptr, true));
    EXPECT_FALSE(std::filesystem::exists(Host("drives/C/none.bin")));
}

TEST_F(FilesTest, DrivesReportTypeVolumeAndSpace) {
    EXPECT_EQ(GetDriveType("C:\\"), DriveType::Fixed);
    EXPECT_EQ(GetDriveType("x:"), DriveType::Ramdisk);
    EXPECT_EQ(GetDriveType("Q:\\"), DriveType::NoRootDir);
    auto volume = GetVolumeInformation("X:\\");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label, "PE");
    EXPECT_FALSE(GetVolumeInformation("D:\\"));  // no medium
    WriteFile(Host("drives/C/used.bin"), std::string(1000, 'x'));
    auto space = GetDiskFreeSpace("C:\\");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->totalBytes, 1u << 20);
    EXPECT_EQ(space->freeBytes, (1u << 20) - 1000);
    EXPECT_EQ(LogicalDrives(), "CDX");
}

TEST_F(FilesTest, EnvironmentExpansionFollowsThePlatformRules) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"%SystemDrive%\\KOLA-TOOL", "X:\\KOLA-TOOL"},
        {"%systemroot%", "X:\\Windows"},
        {"%NoSuchName%\\x", "%NoSuchName%\\x"},
        {"100%", "100%"},
        {"%NoSuch%Temp%", "%NoSuchX:\\Temp"},
        {"%%", "%%"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentStrings(c.in), c.out) << c.in;
    EXPECT_EQ(SystemFolder(), "X:\\Windows\\System32");
}

}  // namespace
}  // namespace orla::test
