// Choosing the disk, loading and saving the UIA, the invocation forms, the sector copy and the disk test.
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "tests/infoarea/SektoFixture.h"

namespace orla::test {
namespace {

// The four bytes a run stamps at offset 13 of the UIA when it saves the record; several tests
// check only its first byte, 0xFF, as proof that a save reached a given disk.
const std::string kSignature = "\xFF\x55\xFF\x55";
// The fatal output of a run that finds no drive it can open; shared by the tests where detection
// or an explicit drive number leads nowhere.
const std::string kNoDisk = "Unhandled exception\n\t[unable to open the hard disk...\n]\n";

// Every disk gets its serial number ("DISK<n>") so a run shows which one it used.
class DiskTest : public SektoTest {
  protected:
    // Adds a one-cylinder disk and writes a zeroed UIA whose first bytes hold "DISK<n>", so the
    // serial that /sn prints tells which disk a run picked.
    void AddNamedDisk(int n, bool active, bool removable = false) {
        AddDisk(n, active, kCylinderBytes, removable);
        UiaBytes uia{};
        Apply(uia, {{0, "DISK" + std::to_string(n)}});
        WriteUia(uia, n);
    }

    // Runs the tool and returns the text between the serial marker and the end of its line, so
    // "Serial number is DISK1\n" gives "DISK1"; without the marker it returns "(none) " plus both
    // outputs so a failed comparison shows what was printed.
    std::string SerialShown(const std::vector<std::string>& args) {
        ToolResult run = Sekto(args);
        const std::string marker = "Serial number is ";
        const std::size_t at = run.out.find(marker);
        if (at == std::string::npos) return "(none) " + run.out + run.err;
        // The count is the newline's position minus the value's start; with no newline, npos makes
        // the count huge and substr simply takes the rest of the output.
        return run.out.substr(at + marker.size(), run.out.find('\n', at) - at - marker.size());
    }
};

TEST_F(DiskTest, DetectionTakesTheFirstFixedDiskWithAnActivePartition) {
    struct Layout {
        std::vector<std::pair<bool, bool>> disks;  // active, removable
        std::string chosen;
    } layouts[] = {
        {{{true, false}, {true, false}}, "DISK0"},
        {{{false, false}, {true, false}}, "DISK1"},
        {{{true, true}, {false, false}, {true, false}}, "DISK2"},  // removable media are passed over
        {{{false, false}, {false, false}, {false, false}, {false, false}},
         "DISK3"},  // the fourth whatever it holds
    };
    // Each layout adds its disks in order from disk 0; the expected serial names the disk
    // detection must settle on.
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.chosen);
        for (std::size_t n = 0; n < layout.disks.size(); ++n)
            AddNamedDisk(static_cast<int>(n), layout.disks[n].first, layout.disks[n].second);
        EXPECT_EQ(SerialShown({"/sn"}), layout.chosen);
        // "DISK2".substr(4) gives "2", so this reads the UIA of the chosen disk and checks that
        // the save went back to the same disk.
        EXPECT_EQ(ReadUia(std::stoi(layout.chosen.substr(4)))[13], 0xFF);  // saved where it was read
    }
}

// With a single disk and no active partition, detection goes on to drive 1, fails to open it and
// ends the run with exit code 1.
TEST_F(DiskTest, OnlyDiskWithoutActivePartitionEndsTheRun) {
    AddNamedDisk(0, false);
    const UiaBytes before = ReadUia();
    ToolResult run = Sekto({"/k"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\n" + kNoDisk);
    EXPECT_EQ(run.err, "Unable to open drive \\\\.\\PHYSICALDRIVE1\n");
    // A failed detection must leave the existing record untouched.
    EXPECT_EQ(ReadUia(), before);
}

// A number from 128 up is a BIOS number: 129 is 128 + 1 and selects disk 1, while plain 0 and 1
// select disks directly; 130 parses but has no disk behind it.
TEST_F(DiskTest, BiosNumbersChooseTheDriveExplicitly) {
    AddNamedDisk(0, true);
    AddNamedDisk(1, false);
    ToolResult run = Sekto({"/sn", "/hdd:129"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nSetting drive to 129\n<banner>\nSerial number is DISK1\n");
    EXPECT_EQ(ReadUia(1)[13], 0xFF);
    // Disk 0 is the active disk detection would pick, so its record must stay unsigned when the
    // run was sent to disk 1.
    EXPECT_EQ(ReadUia(0)[13], 0x00);
    EXPECT_EQ(SerialShown({"/sn", "/hdd:1"}), "DISK1");
    EXPECT_EQ(SerialShown({"/sn", "/hdd:0"}), "DISK0");
    ToolResult missing = Sekto({"/sn", "/hdd:130"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(MaskBanners(missing.out), "<banner>\nSetting drive to 130\n<banner>\n" + kNoDisk);
}

// A disk number that does not fit is no disk at all: it never wraps around to another disk.
TEST_F(DiskTest, DriveNumbersThatNameNoDriveAreRefused) {
    AddNamedDisk(0, true);
    AddNamedDisk(1, false);
    // 128 maps to disk 0 like 0 does, and "1x" is read as 1.
    const std::pair<const char*, const char*> chosen[] = {
        {"0", "DISK0"},   {"1", "DISK1"},  {"128", "DISK0"},
        {"129", "DISK1"}, {"1x", "DISK1"},  // the number ends at the first character that is no digit
    };
    for (const auto& [number, serial] : chosen)
        EXPECT_EQ(SerialShown({"/sn", std::string("/hdd:") + number}), serial) << number;
    // 127 is a valid number below the BIOS range and names no disk, so it fails at the open with
    // kNoDisk rather than with the invalid-number message.
    ToolResult missing = Sekto({"/sn", "/hdd:127"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(MaskBanners(missing.out), "<banner>\nSetting drive to 127\n<banner>\n" + kNoDisk);

    const UiaBytes disk0 = ReadUia(0), disk1 = ReadUia(1);
    // Values past 32 bits, negative values, letters and the empty string are each refused with
    // "Invalid drive number" before any drive is opened.
    const char* const refused[] = {
        "4294967295", "4294967296",  // 2^32, which a 32-bit reading makes drive 0
        "4294967297", "2147483648", "18446744073709551616", "99999999999999999999", "-1", "-128", "abc", "",
    };
    for (const char* number : refused) {
        SCOPED_TRACE(number);
        ToolResult run = Sekto({"/sn", std::string("/hdd:") + number});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(MaskBanners(run.out),
                  "<banner>\nUnhandled exception\n\t[Invalid drive number " + std::string(number) + "]\n");
        // An empty error stream shows the refusal came before any attempt to open a drive.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadUia(0), disk0);
        EXPECT_EQ(ReadUia(1), disk1);
    }
}

// /hdd: as the command (the disk is already open): a number that names no drive is a fatal error too.
TEST_F(DiskTest, DriveCommandRefusesANumberThatNamesNoDrive) {
    AddNamedDisk(0, true);
    const UiaBytes before = ReadUia();
    // Here /hdd: is the only argument, so the number is checked after detection already opened
    // disk 0; the same refusal must still stop the run before the UIA is saved.
    for (const char* number : {"4294967296", "-1", "x"}) {
        SCOPED_TRACE(number);
        ToolResult run = Sekto({std::string("/hdd:") + number});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(MaskBanners(run.out),
                  "<banner>\nUnhandled exception\n\t[Invalid drive number " + std::string(number) + "]\n");
        EXPECT_EQ(ReadUia(), before);  // nothing saved
    }
}

TEST_F(DiskTest, UnreadableMbrEndsDetection) {
    // bad_sectors=0 makes sector 0 unreadable, so the MBR cannot be read and detection ends with
    // no disk.
    AddDisk(0, true, kCylinderBytes, false, {"bad_sectors=0"});
    ToolResult run = Sekto({"/k"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nFailed to read file\n" + kNoDisk);
    EXPECT_EQ(run.err, "Unable to read MBR!\n");
}

TEST_F(DiskTest, NoMachineMeansNoDisk) {
    RunOptions options;
    // An empty ORLA_MACHINE leaves the tool with no machine to open; RunBuilt is called directly
    // so the environment and working folder can be set.
    options.env = {{"ORLA_MACHINE", ""}};
    options.cwd = cwd();
    ToolResult run = RunBuilt("Sekto32", {}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\n" + kNoDisk);
    EXPECT_NE(run.err.find("ORLA_MACHINE"), std::string::npos);
    // The error names both the variable and drive 0, the first drive detection tries.
    EXPECT_NE(run.err.find("Unable to open drive \\\\.\\PHYSICALDRIVE0\n"), std::string::npos);
}

TEST_F(DiskTest, UiaThatCannotBeLoadedIsFatalAndNothingIsWritten) {
    // Sector 62 holds the UIA and sector 61 the extended UIA; each unreadable sector gives its own
    // fatal message.
    for (const auto& [sector, message] : {std::pair{"62", "950400:  Unable to read UIA."},
                                          std::pair{"61", "950400:  Unable to read extended UIA."}}) {
        AddNamedDisk(0, true);
        // The bad sector is set after AddNamedDisk wrote the record, so the record is on disk but
        // cannot be read back.
        machine_.Set(std::string("disk.0.bad_sectors=") + sector);
        const UiaBytes before = ReadUia();
        ToolResult run = Sekto({"/k"});
        EXPECT_EQ(run.exitCode, 1) << sector;
        EXPECT_EQ(MaskBanners(run.out),
                  "<banner>\nFailed to read file\nUnhandled exception\n\t[" + std::string(message) + "]\n");
        EXPECT_EQ(ReadUia(), before) << sector;
    }
}

// A seeded generator fills every byte with a repeatable pattern, so any byte the load and save
// path alters would show up.
TEST_F(DiskTest, UnchangedRecordIsWrittenBackByteForByte) {
    AddDisk(0);
    UiaBytes uia;
    std::mt19937 random(7);
    for (auto& byte : uia) byte = static_cast<std::uint8_t>(random());
    WriteUia(uia);
    EXPECT_EQ(Sekto({"/sn"}).exitCode, 0);
    // After a /sn run the only change allowed is the signature at offset 13.
    Apply(uia, {{13, kSignature}});
    EXPECT_EQ(Differences(ReadUia(), uia), "");
    // A second command on the already-signed record must write it back with no difference at all.
    EXPECT_EQ(Sekto({"/fls"}).exitCode, 0);
    EXPECT_EQ(Differences(ReadUia(), uia), "");
}

TEST_F(DiskTest, InvocationForms) {
    AddDisk(0);
    UiaBytes uia{};
    // Offset 46 holds the download stage as a 32-bit little-endian number, 226 here.
    Apply(uia, {{46, Le32(226)}});
    WriteUia(uia);
    // With /quiet, /Quietly or /mute as the second argument, only the bare value is printed, with
    // no banners.
    EXPECT_EQ(MaskBanners(Sekto({"/GET_DNLD_STAGE", "/quiet"}).out), "226\n");
    EXPECT_EQ(MaskBanners(Sekto({"/GET_DNLD_STAGE", "/Quietly"}).out), "226\n");
    EXPECT_EQ(MaskBanners(Sekto({"/GET_DNLD_STAGE", "/mute"}).out), "226\n");
    // An argument that is not one of those forms leaves the banners and the default-drive line in
    // the output.
    EXPECT_EQ(MaskBanners(Sekto({"/GET_DNLD_STAGE", "/other"}).out),
              "<banner>\nSetting default drive 0<banner>\ndown load stage is 226\n");
}

TEST_F(DiskTest, UnknownCommandShowsHelpAndSavesNothing) {
    AddDisk(0);
    const UiaBytes before = ReadUia();
    for (const char* arg : {"/px", "/pi", "hello", "/"}) {
        // Two newlines on input answer the help screen's pauses so the run can end.
        ToolResult run = Sekto({arg}, "\n\n");
        EXPECT_EQ(run.exitCode, 1) << arg;
        const std::string out = MaskBanners(run.out);
        // rfind with position 0 checks that the masked output starts with the banner and then the
        // help text.
        EXPECT_EQ(out.rfind("<banner>\n/a:xxxxxx        - ", 0), 0u) << arg;
        EXPECT_EQ(ReadUia(), before) << arg;
    }
}

TEST_F(DiskTest, HelpScreens) {
    AddDisk(0);
    const std::filesystem::path image = Image();
    const std::string before = ReadFile(image);
    // "ab" supplies one key for each of the two pauses.
    ToolResult run = Sekto({"/k", "/quiet", "/x"}, "ab");
    EXPECT_EQ(run.exitCode, 1);
    // The whole image is compared, so no byte may change when the run ends at the help.
    EXPECT_EQ(ReadFile(image), before);  // ended before any disk access
    const std::string& out = run.out;
    // Three screens; the first two wait for a key and then end their line.
    const std::string pause = "press any key to continue!\n";
    const std::size_t first = out.find(pause);
    // The second search starts after the first match, and the next check confirms there is no
    // third pause.
    const std::size_t second = out.find(pause, first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(out.find(pause, second + 1), std::string::npos);
    const std::string screen1 = out.substr(0, first);
    // Screen 2 runs from the end of the first pause to the start of the second.
    const std::string screen2 = out.substr(first + pause.size(), second - first - pause.size());
    const std::string screen3 = out.substr(second + pause.size());
    EXPECT_NE(screen1.find("/f:<filename>    - "), std::string::npos);
    EXPECT_NE(screen1.find("\n                   enter Sekto /f? for <filename> format\n"),
              std::string::npos);
    EXPECT_NE(screen1.find("\n                   specified by 0x400\n"
                           "/get:<sw>        - creates the file _uia.txt with the value of <sw> stored in\n"),
              std::string::npos);
    EXPECT_EQ(screen2.rfind("/g0:<HEX>        - ", 0), 0u);
    EXPECT_NE(screen2.find("\n                   specified by 0x400\n"
                           "/get:<sw>        - creates the file _uia.txt with the value of\t<sw> stored in\n"
                           "                 - it (sets errorlevel 2 if success)\n/hdd:<n>         - "),
              std::string::npos);
    EXPECT_NE(
        screen2.find("/q:<sw>=<value>  - queries the UIA to see if <sw> is set to <value>\n"
                     "                   (sets errorlevel 2 if <sw> is set to <value>)\n/r               - "),
        std::string::npos);
    EXPECT_NE(screen2.find("\n/SET_DNLD_STAGE:#- "), std::string::npos);
    EXPECT_NE(screen2.find("\n/sn:XXXXXXXXXXXX - "), std::string::npos);
    EXPECT_EQ(screen3.rfind("/x               - ", 0), 0u);
    EXPECT_NE(
        screen3.find("/SET_PXE_MBR     - copy 0xcd18 to first 2 bytes of MBR,causes next boot from PXE\n"
                     "/SET_CG_POSTP    - "),
        std::string::npos);
    const std::string end =
        "Calling program with no options prints UIA.\n"
        "Sekto in most cases takes only one argument at the time from the command line.\n"
        "All write operations are not checked for invalid data.";
    EXPECT_EQ(screen3.substr(screen3.size() - end.size()), end);
    // Every option line: the form filled with blanks to 17 characters, then "- " and a description.
    std::size_t lines = 0;
    // Walks the output line by line; a final piece with no newline is not counted, and lines not
    // starting with '/' are skipped.
    for (std::size_t at = 0; at < out.size();) {
        std::size_t next = out.find('\n', at);
        if (next == std::string::npos) break;
        const std::string line = out.substr(at, next - at);
        at = next + 1;
        if (line.empty() || line[0] != '/') continue;
        ++lines;
        // At least 20 characters, so that indexes 17 to 19 exist before they are read.
        ASSERT_GE(line.size(), 20u) << line;
        // The option form fills columns 0 to 16, then comes "- " at 17 and 18, and column 19 must
        // start the description.
        EXPECT_EQ(line.substr(17, 2), "- ") << line;
        EXPECT_NE(line[19], ' ') << line;
    }
    // 61 option lines in all across the three screens.
    EXPECT_EQ(lines, 22u + 21u + 18u);
}

TEST_F(DiskTest, DiskTestKeepsEveryByte) {
    AddDisk(0);
    // A whole cylinder of random bytes with a fixed seed, so the disk test must leave every byte
    // as it found it.
    std::string content(kCylinderBytes, '\0');
    std::mt19937 random(11);
    for (char& c : content) c = static_cast<char>(random());
    // Byte 446 is the boot flag of the first MBR partition entry; 0x80 marks it active so
    // detection accepts the disk.
    content[446] = static_cast<char>(0x80);
    WriteFile(Image(), content);
    ToolResult run = Sekto({"/test"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string out = MaskBanners(run.out);
    // Sectors are tested from 0 upward, each printed as an eight-digit number.
    EXPECT_EQ(out.rfind("<banner>\ntesting disk to sector 16065...\ntesting 00000000\ntesting 00000001\n", 0),
              0u);
    // The last sector tested is 16064, and sector 16065 is never reached.
    EXPECT_NE(out.find("\ntesting 00016064\n\ntest completed okay...\n"), std::string::npos);
    EXPECT_EQ(out.find("testing 00016065"), std::string::npos);
    // The record is saved as loaded (with its signature); every other byte is as it was.
    std::memcpy(content.data() + 62 * 512 + 13, kSignature.data(), 4);
    EXPECT_TRUE(ReadFile(Image()) == content);
}

TEST_F(DiskTest, DiskTestCountsFailedSectors) {
    // Sectors 100 and 200 fail to read, so the test reports two failed sectors and exits with 1.
    AddDisk(0, true, kCylinderBytes, false, {"bad_sectors=100,200"});
    ToolResult run = Sekto({"/test"});
    EXPECT_EQ(run.exitCode, 1);
    const std::string out = MaskBanners(run.out);
    EXPECT_NE(out.find("\ntest failed on 2 sectors...\n"), std::string::npos);
    EXPECT_EQ(out.find("test completed okay"), std::string::npos);
    // Even a failed disk test still saves the UIA.
    EXPECT_EQ(ReadUia()[13], 0xFF);
}

class SectorCopyTest : public SektoTest {
  protected:
    // 8388608 × 512 = 2^32, so sector numbers from here up have byte offsets that no longer fit in
    // 32 bits.
    static constexpr std::uint64_t kHigh = 8388608;  // the first sector past 2^32 bytes
    // 64 sectors past that boundary, so sectors kHigh through kHigh + 63 exist.
    static constexpr std::uint64_t kSize = (kHigh + 64) * 512;

    // Distinct fill values mark one high sector and two low sectors, so a copy to the wrong offset
    // can be seen.
    void SetUp() override {
        AddDisk(0, true, kSize);
        WriteSector(kHigh + 5, Filled(0x5A));
        WriteSector(5, Filled(0x11));
        WriteSector(10, Filled(0x22));
    }

    static SectorBytes Filled(std::uint8_t value) {
        SectorBytes bytes;
        bytes.fill(value);
        return bytes;
    }
};

TEST_F(SectorCopyTest, CopiesAbove8388607AtTheirOwnOffsets) {
    const UiaBytes uia = ReadUia();
    // Copying to kHigh + 10 with its offset cut to 32 bits would land on sector 10, since (kHigh +
    // 10) × 512 mod 2^32 = 10 × 512.
    ToolResult run = Sekto({"/read:" + std::to_string(kHigh + 5), "/write:" + std::to_string(kHigh + 10)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(MaskBanners(run.out), "<banner>\n<banner>\n");
    EXPECT_EQ(ReadSector(kHigh + 10), Filled(0x5A));
    EXPECT_EQ(ReadSector(10), Filled(0x22));  // not at the offset cut to 32 bits
    EXPECT_EQ(ReadSector(5), Filled(0x11));
    EXPECT_EQ(ReadUia(), uia);  // a copy run neither loads nor saves the UIA
    // Writing near the end must not grow or shrink the image.
    EXPECT_EQ(std::filesystem::file_size(Image()), kSize);
}

TEST_F(SectorCopyTest, LowSectorsCopyToo) {
    EXPECT_EQ(Sekto({"/read:5", "/write:" + std::to_string(kHigh + 1)}).exitCode, 0);
    EXPECT_EQ(ReadSector(kHigh + 1), Filled(0x11));
}

TEST_F(SectorCopyTest, FailuresAreReported) {
    // kHigh + 64 is one past the last sector, so both reading and writing it fail.
    const std::string end = std::to_string(kHigh + 64);
    struct Failure {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } failures[] = {
        {{"/read:" + end, "/write:10"},
         "<banner>\nread failed for Source Sector " + end + "\n<banner>\n",
         "Error reading sector.\n"},
        {{"/read:5", "/write:" + end},
         "<banner>\nwrite failed for Target Sector " + end + "\n<banner>\n",
         "Error writing sector.\n"},
        {{"/read:-1", "/write:10"}, "<banner>\nInvalid Source or Target Sector<banner>\n", ""},
        {{"/READ:5", "/WRITE:-3"}, "<banner>\nInvalid Source or Target Sector<banner>\n", ""},
    };
    for (const Failure& f : failures) {
        ToolResult run = Sekto(f.args);
        // Each case exits with 1, including the negative sector numbers, which are refused without
        // touching the disk.
        EXPECT_EQ(run.exitCode, 1) << f.args[0];
        EXPECT_EQ(MaskBanners(run.out), f.out) << f.args[0];
        EXPECT_EQ(run.err, f.err) << f.args[0];
        // Sector 10 is also the target in most cases, so it must keep its fill after every failed
        // copy.
        EXPECT_EQ(ReadSector(10), Filled(0x22));
    }
    EXPECT_EQ(std::filesystem::file_size(Image()), kSize);
}

TEST_F(SectorCopyTest, NeedsTheNtPlatform) {
    // platform=1 is not the NT platform, so the copy is refused before the source is read, though
    // the output still reports a read failure.
    machine_.Set("system.platform=1");
    ToolResult run = Sekto({"/read:5", "/write:10"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nread failed for Source Sector 5\n<banner>\n");
    EXPECT_EQ(run.err, "No win9x support.\n");
    EXPECT_EQ(ReadSector(10), Filled(0x22));
}

TEST_F(SectorCopyTest, NoActiveDiskMeansNoCopy) {
    // Zeroing sector 0 clears the MBR, so no disk has an active partition and the drive geometry
    // cannot be got.
    WriteSector(0, SectorBytes{});
    ToolResult run = Sekto({"/read:5", "/write:10"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nread failed for Source Sector 5\n<banner>\n");
    EXPECT_EQ(run.err, "Unable to open drive \\\\.\\PHYSICALDRIVE1\nError getting drive geometry.\n");
}

// Every file of the machine and of the current folder, with its content.
// The regular files below root, by relative name, leaving out the folder skip.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root,
                                            const std::filesystem::path& skip = {}) {
    // Files are keyed by their path relative to root, so two snapshots of the same folder compare
    // by name.
    std::map<std::string, std::string> files;
    for (auto entry = std::filesystem::recursive_directory_iterator(root);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        // The skipped folder is left out together with everything below it, since recursion into
        // it is switched off.
        if (entry->path() == skip) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file())
            files[entry->path().lexically_relative(root).string()] = ReadFile(entry->path());
    }
    return files;
}

// Runs a spread of commands and checks that the machine folder changes only in the disk image,
// while the working folder gains only the expected output files.
TEST_F(DiskTest, NothingButTheImageAndTheOutputFilesIsWritten) {
    AddDisk(0);
    WriteFile(cwd() / "opts.txt", "#SN:CNU1\n#ASSETTAG:AT1\n");
    // The working folder is skipped here and checked on its own below.
    auto machineBefore = Snapshot(machine_.folder(), cwd());
    // The image is taken out of both snapshots because the runs are allowed to change it.
    machineBefore.erase("disks/disk0.img");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"/k"},
                                               {"/a:TAG"},
                                               {"/d"},
                                               {"/l"},
                                               {"/xml"},
                                               {"/get:s:"},
                                               {"/set:sn:"},
                                               {"/f:opts.txt"},
                                               {"/carvo"},
                                               {"/test"},
                                               {"/z"},
                                               {"/read:5", "/write:6"}}) {
        // "y" answers any prompt a command asks.
        Sekto(args, "y");
    }
    auto machineAfter = Snapshot(machine_.folder(), cwd());
    machineAfter.erase("disks/disk0.img");
    EXPECT_TRUE(machineAfter == machineBefore);
    std::vector<std::string> names;
    for (const auto& [name, content] : Snapshot(cwd())) names.push_back(name);
    // The map keeps names in sorted order, so this exact list proves no other file was made in the
    // working folder.
    EXPECT_EQ(names, (std::vector<std::string>{"_uia.txt", "_uiaset.bat", "opts.txt", "uia.bin", "uia.xml",
                                               "uia53.bin"}));
}

}  // namespace
}  // namespace orla::test
