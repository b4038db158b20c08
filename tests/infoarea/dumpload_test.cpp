// /d and /l: the UIA and UIA53 sectors saved to uia.bin and uia53.bin and restored from them.
#include <string>

#include "tests/infoarea/SektoFixture.h"

namespace orla::test {
namespace {

// The fixture writes a UIA with values at offsets 0, 46 and 600, which lies beyond the first 512
// bytes, and a sector 53 that starts with the signature.
class DumpLoadTest : public SektoTest {
  protected:
    void SetUp() override {
        AddDisk(0);
        Apply(uia_, {{0, "CNU0123456"}, {46, Le32(226)}, {600, "second half"}});
        WriteUia(uia_);
        Apply(uia53_, {{0, "\xFF\x55\xFF\x55"}, {4, "AT000123"}});
        WriteSector(53, uia53_);
    }

    static std::string Text(const std::uint8_t* bytes, std::size_t count) {
        return std::string(reinterpret_cast<const char*>(bytes), count);
    }

    UiaBytes uia_{};
    SectorBytes uia53_{};
};

TEST_F(DumpLoadTest, DumpWritesBothSectorsAsLoaded) {
    ToolResult run = Sekto({"/d"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out),
              "<banner>\nSaving UIA sector to [uia.bin]\nSaving UIA53 sector to [uia53.bin]\n");
    // Only the first 512 bytes of the UIA are dumped.
    EXPECT_EQ(ReadFile(cwd() / "uia.bin"), Text(uia_.data(), 512));
    EXPECT_EQ(ReadFile(cwd() / "uia53.bin"), Text(uia53_.data(), 512));
    // A dump run also saves the UIA, stamping the signature at offset 13.
    EXPECT_EQ(ReadUia()[13], 0xFF);
}

TEST_F(DumpLoadTest, DumpOfASectorWithoutSignatureIsZeros) {
    // Sector 53 with no signature at offset 0 is dumped as 512 zero bytes instead of its content.
    WriteSector(53, SectorBytes{});
    EXPECT_EQ(Sekto({"/d"}).exitCode, 0);
    EXPECT_EQ(ReadFile(cwd() / "uia53.bin"), std::string(512, '\0'));
}

TEST_F(DumpLoadTest, LoadReplacesTheSectorsFromTheFiles) {
    UiaBytes fromFile = uia_;
    // Both the start of the record and offset 142 differ from the disk, so the load must bring in
    // the file's bytes.
    Apply(fromFile, {{0, "FROMFILE0000"}, {142, "\x09"}});
    SectorBytes uia53FromFile{};
    Apply(uia53FromFile, {{0, "JUNK"}, {4, "TAGFROMFILE"}});
    WriteFile(cwd() / "uia.bin", Text(fromFile.data(), 512));
    WriteFile(cwd() / "uia53.bin", Text(uia53FromFile.data(), 512));
    ToolResult run = Sekto({"/l"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out),
              "<banner>\nRestoring UIA sector from [uia.bin]\nRestoring UIA53 sector from [uia53.bin]\n");
    // The save stamps the signature at offset 13 over whatever the file held there.
    Apply(fromFile, {{13, "\xFF\x55\xFF\x55"}});
    EXPECT_EQ(Differences(ReadUia(), fromFile), "");  // the second half stays as it was on the disk
    // Sector 53 gets the signature at offset 0, replacing the "JUNK" loaded from the file.
    Apply(uia53FromFile, {{0, "\xFF\x55\xFF\x55"}});
    EXPECT_EQ(Differences(ReadSector(53), uia53FromFile), "");
}

TEST_F(DumpLoadTest, ShortFilesReplaceOnlyTheirBytes) {
    // A 5-byte uia.bin replaces only bytes 0 to 4, and an empty uia53.bin leaves sector 53 as it
    // was.
    WriteFile(cwd() / "uia.bin", "SHORT");
    WriteFile(cwd() / "uia53.bin", "");
    EXPECT_EQ(Sekto({"/l"}).exitCode, 0);
    UiaBytes expected = uia_;
    Apply(expected, {{0, "SHORT"}, {13, "\xFF\x55\xFF\x55"}});
    EXPECT_EQ(Differences(ReadUia(), expected), "");
    EXPECT_EQ(Differences(ReadSector(53), uia53_), "");
}

TEST_F(DumpLoadTest, FileFailuresEndTheRunWithoutSaving) {
    struct Failure {
        const char* arg;
        std::vector<std::string> files;    // made before the run
        // A folder that already has the output file's name makes creating that file fail.
        std::vector<std::string> folders;  // made before the run, so that a file of that name cannot be
        std::string out;
        std::string err;
    } failures[] = {
        {"/d", {}, {"uia.bin"}, "Unable to create file [uia.bin]\n", "system error: Is a directory\n"},
        {"/d",
         {},
         {"uia53.bin"},
         "Saving UIA sector to [uia.bin]\nUnable to create file uia53.bin\n",
         "system error: Is a directory\n"},
        {"/l", {}, {}, "Unable to read file [uia.bin]\n", "system error: No such file or directory\n"},
        {"/l",
         {"uia.bin"},
         {},
         "Restoring UIA sector from [uia.bin]\nUnable to read file [uia53.bin]\n",
         "system error: No such file or directory\n"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.out);
        // The working folder is made again for each case, so files from an earlier case cannot
        // affect the next.
        std::filesystem::remove_all(cwd());
        std::filesystem::create_directory(cwd());
        for (const std::string& name : f.files) WriteFile(cwd() / name, std::string(512, 'F'));
        for (const std::string& name : f.folders) std::filesystem::create_directory(cwd() / name);
        ToolResult run = Sekto({f.arg});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n" + f.out);
        EXPECT_EQ(run.err, f.err);
        // However far the run got, neither the UIA nor sector 53 on the disk may change.
        EXPECT_EQ(ReadUia(), uia_);
        EXPECT_EQ(ReadSector(53), uia53_);
    }
}

}  // namespace
}  // namespace orla::test
