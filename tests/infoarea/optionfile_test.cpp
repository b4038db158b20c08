// The option file (/f:name): keywords that set fields, invalid and over-long lines, missing files, its help.
#include <unistd.h>

#include <string>

#include "tests/infoarea/SektoFixture.h"

namespace orla::test {
namespace {

// Appends NUL bytes so the expected field is cleared to its full width; value must be no longer
// than width, e.g. Padded("CNU99", 12) is the five characters followed by seven NULs.
std::string Padded(const std::string& value, std::size_t width) {
    return value + std::string(width - value.size(), '\0');
}

class OptionFileTest : public SektoTest {
  protected:
    // Each test starts from disk 0 as AddDisk gives it.
    void SetUp() override { AddDisk(0); }

    // Writes content to name in the working directory, then runs the tool with "/f:" and that
    // name; the default name is the one the expected "Using File uiadata.txt" line shows.
    ToolResult RunFile(const std::string& content, const std::string& name = "uiadata.txt") {
        WriteFile(cwd() / name, content);
        return Sekto({"/f:" + name});
    }
};

TEST_F(OptionFileTest, EveryKeywordSetsItsField) {
    // The record and sector 53 start full of junk, so every byte the run leaves alone shows up in
    // the comparisons below.
    UiaBytes junk;
    junk.fill(0xEE);
    WriteUia(junk);
    SectorBytes uia53;
    uia53.fill('x');
    Apply(uia53, {{0, "\xFF\x55\xFF\x55"}, {351, "\x01"}});
    WriteSector(53, uia53);

    // #CLEAR: comes first so the 0xEE junk is gone before the other keywords set their fields.
    // Lines end in CR LF here, and the lowercase #datapath: shows keywords are matched without
    // regard to case.
    ToolResult run = RunFile(
        "#CLEAR:\r\n#SN:CNU0123456\r\n#PO:PO-4500123456\r\n#SKU:KX123AV\r\n#SKUREV:A01\r\n#SPS:20480\r\n"
        "#SSN:DLHOST01\r\n#EXPP:C:\\POST\\RUN.CMD\r\n#FLAG:0440\r\n#EXFLAG:0080\r\n#HALVAR:SRV01\r\n"
        "#BOMSIZE:12000\r\n#DASH:RDP\r\n#DASHREV:1.25\r\n#CLIENT:2.5\r\n#SDV:3.05\r\n#CODE:914\r\n"
        "#ERRMSG:Disk test failed\r\n#ASSETTAG:AT000123\r\n#ASSETTAG2:RACK7\r\n#IMAGENAME:W7PRO64\r\n"
        "#GHOSTTOOL:IX\r\n#GHOSTTOOLREV:6.1.76\r\n#DEALID:D12345\r\n#CUSTOMERNAME:ACME\r\n#BATCHNAME:"
        "BATCH01\r\n"
        "#datapath:\\\\SERVER\\DATA\r\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nUsing File uiadata.txt\n");

    // Starts from zero because after #CLEAR: every UIA byte not named below must be 0; the
    // signature at 13 is written by the tool itself. Numbers go in as typed: #FLAG:0440 and
    // #EXFLAG:0080 are hex, #SPS, #BOMSIZE and #CODE are decimal, and the three revisions are
    // floats.
    UiaBytes uia{};
    Apply(uia, {{0, "CNU0123456"},
                {13, "\xFF\x55\xFF\x55"},
                {17, Le16(20480)},
                {19, "PO-4500123456"},
                {38, Float(2.5f)},
                {42, Float(3.05f)},
                {58, Le32(0x80)},
                {147, "DLHOST01"},
                {162, Le16(0x440)},
                {170, "KX123AV"},
                {181, "A01"},
                {208, "SRV01"},
                {257, Le32(12000)},
                {265, "RDP"},
                {269, Float(1.25f)},
                {273, Le16(914)},
                {275, "Disk test failed"},
                {561, "C:\\POST\\RUN.CMD"}});
    EXPECT_EQ(Differences(ReadUia(), uia), "");
    // #CLEAR: does not touch sector 53: its fields are written NUL-padded to their widths, while
    // the 'x' bytes between them and byte 351 keep their values.
    Apply(uia53, {{4, Padded("AT000123", 36)},
                  {315, Padded("RACK7", 36)},
                  {101, Padded("W7PRO64", 15)},
                  {117, "IX"},
                  {120, "6.1.76"},
                  {127, "D12345"},
                  {134, Padded("ACME", 15)},
                  {150, Padded("BATCH01", 9)},
                  {188, Padded("\\\\SERVER\\DATA", 28)}});
    EXPECT_EQ(Differences(ReadSector(53), uia53), "");
}

TEST_F(OptionFileTest, InvalidLinesAreReportedAndTheRestIsRead) {
    UiaBytes uia{};
    // The old values show which keywords overwrite: a zero #FLAG: and an empty #EXFLAG: both leave
    // 0, and #SN: clears the whole 12-byte serial, wiping "OLDSERIAL".
    Apply(uia, {{162, Le16(0x8C01)}, {58, Le32(0x21)}, {0, "OLDSERIAL"}});
    WriteUia(uia);
    // LF-only line ends work too. The empty line is skipped silently, while a line not starting
    // with '#' is echoed in brackets as invalid; the lines after it are still read and the exit
    // code stays 0.
    ToolResult run = RunFile("#FLAG:0\nbogus line\n\n#SN:CNU99\n SN:LEADING-BLANK\n#EXFLAG:\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out),
              "<banner>\nUsing File uiadata.txt\n"
              "Invalid line in uiadata.txt [bogus line]\n"
              "Invalid line in uiadata.txt [ SN:LEADING-BLANK]\n");
    Apply(uia, {{162, Le16(0)}, {58, Le32(0)}, {0, Padded("CNU99", 12)}, {13, "\xFF\x55\xFF\x55"}});
    EXPECT_EQ(Differences(ReadUia(), uia), "");
}

TEST_F(OptionFileTest, FlagsTakeAtMostFourHexDigits) {
    UiaBytes uia{};
    // The flags start nonzero to show that a nonzero value is ORed in: 0x0001 | 0x1234 gives
    // 0x1235, and 0x10000 | 0x8000 gives 0x18000. Only four hex digits are read, so "12345" is
    // 0x1234, and the "0x" prefix is skipped, so "0x8000F" is 0x8000.
    Apply(uia, {{162, Le16(0x0001)}, {58, Le32(0x00010000)}});
    WriteUia(uia);
    EXPECT_EQ(RunFile("#FLAG:12345\n#EXFLAG:0x8000F\n").exitCode, 0);
    Apply(uia, {{162, Le16(0x1235)}, {58, Le32(0x00018000)}, {13, "\xFF\x55\xFF\x55"}});
    EXPECT_EQ(Differences(ReadUia(), uia), "");
}

TEST_F(OptionFileTest, LinesAreReadWithAtMost99Characters) {
    // 99 characters then the line end: the line end alone follows and is skipped.
    const std::string exact = "#SKUREV:" + std::string(91, 'R');
    // 150 characters: the first 99 are one line, the rest another.
    const std::string longMessage = "#ERRMSG:" + std::string(91, 'M') + std::string(51, 'T');
    // The #SN:AFTER line after the split line still takes effect.
    ToolResult run = RunFile(exact + "\r\n" + longMessage + "\r\n#SN:AFTER\r\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nUsing File uiadata.txt\nInvalid line in uiadata.txt [" +
                                        std::string(51, 'T') + "]\n");
    // The SKU revision keeps only the first 26 of its 91 characters, while the 91-character error
    // message fits whole; the 51 'T' tail is the invalid line reported above.
    UiaBytes uia{};
    Apply(uia,
          {{0, "AFTER"}, {13, "\xFF\x55\xFF\x55"}, {181, std::string(26, 'R')}, {275, std::string(91, 'M')}});
    EXPECT_EQ(Differences(ReadUia(), uia), "");
}

TEST_F(OptionFileTest, AssetTag2NeverTouchesTheMediaType) {
    SectorBytes uia53{};
    Apply(uia53, {{0, "\xFF\x55\xFF\x55"}, {351, "\x02"}});
    WriteSector(53, uia53);
    // The 40-character asset tag 2 is cut to 36 bytes, 315 through 350, so byte 351 keeps its
    // value 2.
    EXPECT_EQ(RunFile("#ASSETTAG2:" + std::string(40, 'Z') + "\n").exitCode, 0);
    Apply(uia53, {{315, std::string(36, 'Z')}});
    EXPECT_EQ(Differences(ReadSector(53), uia53), "");
}

TEST_F(OptionFileTest, EmptyFileStillWritesTheUia53Record) {
    // Nothing is set, yet sector 53 is written with only its signature, and the UIA gets its
    // signature byte at 13.
    ToolResult run = RunFile("");
    EXPECT_EQ(run.exitCode, 0);
    SectorBytes signedEmpty{};
    Apply(signedEmpty, {{0, "\xFF\x55\xFF\x55"}});
    EXPECT_EQ(ReadSector(53), signedEmpty);
    EXPECT_EQ(ReadUia()[13], 0xFF);
}

TEST_F(OptionFileTest, MissingFileIsFatalAndNothingIsSaved) {
    std::filesystem::create_directory(cwd() / "folder");
    struct Missing {
        const char* arg;
        std::string out;
    } cases[] = {
        {"/f:nofile.txt", "Using File nofile.txt\nUnhandled exception\n\t[Invalid file name nofile.txt\n]\n"},
        {"/f:folder", "Using File folder\nUnhandled exception\n\t[Invalid file name folder\n]\n"},
        {"/f:", "Using File \nUnhandled exception\n\t[Invalid file name \n]\n"},
    };
    // A name that is not found, a directory and an empty name all end the run with exit 1 before
    // anything is saved. The UIA stays as read and sector 53 stays all zero, unlike the empty-file
    // case above.
    const UiaBytes before = ReadUia();
    for (const Missing& m : cases) {
        ToolResult run = Sekto({m.arg});
        EXPECT_EQ(run.exitCode, 1) << m.arg;
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n" + m.out);
        EXPECT_EQ(ReadUia(), before) << m.arg;
        EXPECT_EQ(ReadSector(53), SectorBytes{}) << m.arg;
    }
}

TEST_F(OptionFileTest, UnreadableFileIsFatal) {
    // Removing every permission only stops a reader that is not the superuser, hence the skip.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    WriteFile(cwd() / "locked.txt", "#SN:X\n");
    std::filesystem::permissions(cwd() / "locked.txt", std::filesystem::perms::none);
    // The file exists but cannot be opened, which gives its own message, distinct from "Invalid
    // file name".
    ToolResult run = Sekto({"/f:locked.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out),
              "<banner>\nUsing File locked.txt\nUnhandled exception\n\t[Can not open file locked.txt\n]\n");
}

TEST_F(OptionFileTest, HelpListsTheKeywordsOnTwoScreens) {
    // The "\n" on input answers the "press any key" pause between the two help screens.
    ToolResult run = Sekto({"/f?"}, "\n");
    EXPECT_EQ(run.exitCode, 0);
    const std::string out = MaskBanners(run.out);
    // rfind from position 0 can only match at the start, so this checks that the output begins
    // with the heading and the #CLEAR: row.
    EXPECT_EQ(out.rfind("<banner>\nUIADATA.TXT is a text file that feeds arguments to SEKTO.EXE\n"
                        "It supports the following arguments for TEST purposes.\n\n"
                        "FIELD NAME DESCRIPTION            TYPE     BYTES    SAMPLE\n"
                        "#CLEAR:    Clear UIA              n/a      n/a      #CLEAR:\n",
                        0),
              0u)
        << out;
    const std::size_t pause = out.find("press any key to continue!\n");
    ASSERT_NE(pause, std::string::npos);
    // #ERRMSG: and #EXPP: must appear on the first screen and #ASSETTAG: on the second.
    EXPECT_LT(out.find("#ERRMSG:   Error Message          char     237      #ERRMSG:"), pause);
    EXPECT_LT(out.find("#EXPP:"), pause);
    EXPECT_GT(out.find("#ASSETTAG:"), pause);
    // Every keyword the file takes is listed with a sample line that the option file accepts.
    for (const char* keyword :
         {"#SN:",           "#SPS:",    "#PO:",           "#SSN:",       "#FLAG:",      "#EXFLAG:",
          "#SKU:",          "#SKUREV:", "#HALVAR:",       "#BOMSIZE:",   "#DASH:",      "#DASHREV:",
          "#CLIENT:",       "#SDV:",    "#CODE:",         "#ASSETTAG2:", "#IMAGENAME:", "#GHOSTTOOL:",
          "#GHOSTTOOLREV:", "#DEALID:", "#CUSTOMERNAME:", "#BATCHNAME:", "#DATAPATH:"}) {
        // Each keyword must start a row. The last occurrence of it on that row, found past the row
        // start, is the sample column, and feeding that sample alone as an option file must give
        // no "Invalid line".
        const std::size_t row = out.find("\n" + std::string(keyword));
        ASSERT_NE(row, std::string::npos) << keyword;
        const std::size_t end = out.find('\n', row + 1);
        const std::size_t sample = out.rfind(keyword, end);
        EXPECT_GT(sample, row + 1) << keyword;
        EXPECT_EQ(RunFile(out.substr(sample, end - sample) + "\n").out.find("Invalid line"),
                  std::string::npos)
            << keyword;
    }
    // The sample runs leave the UIA saved with its signature byte.
    EXPECT_EQ(ReadUia()[13], 0xFF);
}

}  // namespace
}  // namespace orla::test
