// diskpart.exe on machines with disk images: partition tables written into the images, volumes and drive
// letters in machine.ini and the machine's folders, one events.log line per change, and the tool's
// messages and exit codes when a command cannot be done.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;

using orla::test::ReadFile;
using orla::test::TempDir;
using orla::test::ToolResult;
using orla::test::WriteFile;

// 1 << 20 fits in an int, so the shift needs no wider type.
constexpr std::uint64_t kMiB = 1 << 20;
// 128 GiB, large enough for the restore's 58000 MB and 400 MB partitions. AddDisk makes the image
// sparse, so it takes little real space.
constexpr std::uint64_t kDiskBytes = 128ull << 30;

// The restore's scripts, as it writes them.
const char kDiskClean[] = "SELECT DISK 0\nCLEAN\nEXIT\n";
const char kUpCreation[] =
    "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=58000\nFORMAT FS=NTFS QUICK OVERRIDE\nASSIGN LETTER=Z\n"
    "SELECT PARTITION 1\nACTIVE\nEXIT\n";
// "SIZE==400" and "SELECT VOLUME=L" are kept exactly as the restore writes them. The parser reads
// the doubled '=' as a plain size.
const char kSdvCreation[] =
    "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE==400\nFORMAT FS=FAT32 LABEL=\"SDV\" QUICK\nASSIGN "
    "LETTER=L\n"
    "SELECT VOLUME=L\nACTIVE\nEXIT\n";

// Every line, the last one too, ends in CRLF. An empty string gives a blank line.
std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The vector starts zeroed, so any bytes past the end of the file read as 0.
std::vector<std::uint8_t> Bytes(const fs::path& file, std::uint64_t offset, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    return bytes;
}

void PutBytes(const fs::path& file, std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
    // Opening with both in and out keeps the existing image from being truncated. This also means
    // the file must already exist.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The keys of a machine.ini section, "key=value" each, in file order.
std::vector<std::string> Keys(const IniFile& ini, std::string_view section) {
    // Sections match case-blind, and all sections of that name are merged in file order. Entries
    // with an empty key are skipped.
    std::vector<std::string> keys;
    for (const IniFile::Section& s : ini.Sections())
        if (EqualsNoCase(s.name, section))
            for (const IniFile::Entry& entry : s.entries)
                if (!entry.key.empty()) keys.push_back(entry.key + "=" + entry.value);
    return keys;
}

// Disk n is always disks/diskN.img under the machine folder, the same relative path that AddDisk
// writes into machine.ini.
fs::path Image(const TestMachine& machine, int n = 0) {
    return machine.folder() / "disks" / ("disk" + std::to_string(n) + ".img");
}

// Disk n: a sparse image of the size given.
void AddDisk(const TestMachine& machine, int n, std::uint64_t bytes = kDiskBytes) {
    fs::create_directories(machine.folder() / "disks");
    // Creates an empty file. resize_file then extends it without writing data, so the image can
    // stay sparse.
    std::ofstream(Image(machine, n)).flush();
    fs::resize_file(Image(machine, n), bytes);
    machine.Set("disk." + std::to_string(n) + ".image=disks/disk" + std::to_string(n) + ".img");
}

ToolResult Script(const TestMachine& machine, std::string_view text) {
    // Every call overwrites X:\run.sp, so a run sees only the latest script.
    WriteText(machine, "X:\\run.sp", text);
    return machine.Run("diskpart /s X:\\run.sp");
}

// Runs a script that must succeed.
void Prepare(const TestMachine& machine, std::string_view text) {
    const ToolResult result = Script(machine, text);
    // A fatal assertion in a helper returns only from the helper. The calling test goes on after a
    // failed Prepare, but it is already marked failed.
    ASSERT_EQ(result.exitCode, 0) << text << result.out << result.err;
}

TEST(Diskpart, TheRestoresScriptsPartitionTheDisk) {
    TestMachine machine("blank");
    AddDisk(machine, 0);
    // The first MiB is filled with 0xAB so that the zeroed empty entries checked below show that
    // CLEAN wiped it.
    PutBytes(Image(machine), 0, std::vector<std::uint8_t>(kMiB, 0xAB));  // what was on the disk before
    Prepare(machine, kDiskClean);
    const ToolResult created = Script(machine, kUpCreation);
    EXPECT_EQ(created.exitCode, 0) << created.err;
    // The banner comes first. A blank line follows each message, and the FORMAT step adds its
    // progress line. "Leaving DiskPart..." comes only from EXIT.
    EXPECT_EQ(created.out,
              Crlf({"DiskPart", "", "Disk 0 is now the selected disk.", "",
                    "DiskPart succeeded in creating the specified partition.", "", "  100 percent completed",
                    "", "DiskPart successfully formatted the volume.", "",
                    "DiskPart successfully assigned the drive letter or mount point.", "",
                    "Partition 1 is now the selected partition.", "",
                    "DiskPart marked the current partition as active.", "", "Leaving DiskPart..."}));
    EXPECT_EQ(created.err, "");
    const ToolResult sdv = Script(machine, kSdvCreation);
    EXPECT_EQ(sdv.exitCode, 0) << sdv.err;
    // Volumes are numbered from 0 by disk and partition, so the new partition 2 is volume 1 when
    // L: selects it.
    EXPECT_NE(sdv.out.find("\r\nVolume 1 is the selected volume.\r\n"), std::string::npos) << sdv.out;

    // The table: NTFS from sector 2048, FAT32 right after it, only the second active.
    const std::vector<std::uint8_t> table = Bytes(Image(machine), 446, 66);
    EXPECT_EQ(std::vector<std::uint8_t>(table.begin(), table.begin() + 32),
              (std::vector<std::uint8_t>{0x00, 0x20, 0x21, 0x00, 0x07, 0xFE, 0xFF, 0xFF, 0x00, 0x08, 0x00,
                                         0x00, 0x00, 0x80, 0x14, 0x07, 0x80, 0xFE, 0xFF, 0xFF, 0x0C, 0xFE,
                                         0xFF, 0xFF, 0x00, 0x88, 0x14, 0x07, 0x00, 0x80, 0x0C, 0x00}));
    EXPECT_EQ(std::vector<std::uint8_t>(table.begin() + 32, table.begin() + 64),
              std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(table[64], 0x55);
    EXPECT_EQ(table[65], 0xAA);
    // CLEAN zeroed offsets 440 to 443 together with the rest of the first MiB. A nonzero value
    // shows that creating the first partition wrote a new signature.
    EXPECT_NE(Bytes(Image(machine), 440, 4), std::vector<std::uint8_t>(4, 0)) << "disk signature";

    const IniFile ini = MachineIni(machine);
    // Keys come in the order the tool writes them. The path follows the volumes/diskN-partM
    // scheme, and the label stays even when it is empty.
    EXPECT_EQ(Keys(ini, "drive.Z"),
              (std::vector<std::string>{"type=fixed", "path=volumes/disk0-part1", "label=", "fs=NTFS",
                                        "size_mb=58000", "disk=0", "partition=1"}));
    EXPECT_EQ(Keys(ini, "drive.L"),
              (std::vector<std::string>{"type=fixed", "path=volumes/disk0-part2", "label=SDV", "fs=FAT32",
                                        "size_mb=400", "disk=0", "partition=2"}));
    // Both volumes have a letter, so neither needs a [volume.*] record.
    EXPECT_TRUE(ini.SectionsWithPrefix("volume.").empty());
    EXPECT_TRUE(fs::is_directory(machine.folder() / "volumes" / "disk0-part1"));
    EXPECT_TRUE(fs::is_directory(machine.folder() / "volumes" / "disk0-part2"));
    // One line per change, in the order the scripts ran. Moving the active mark to partition 2
    // logs nothing for partition 1.
    EXPECT_EQ(machine.Events(),
              "diskpart: disk 0 cleaned\n"
              "diskpart: disk 0 partition 1 created (58000 MB)\n"
              "diskpart: disk 0 partition 1 formatted NTFS \"\"\n"
              "diskpart: Z: assigned to disk 0 partition 1\n"
              "diskpart: disk 0 partition 1 marked active\n"
              "diskpart: disk 0 partition 2 created (400 MB)\n"
              "diskpart: disk 0 partition 2 formatted FAT32 \"SDV\"\n"
              "diskpart: L: assigned to disk 0 partition 2\n"
              "diskpart: disk 0 partition 2 marked active\n");

    // The drives are the machine's own now: the interpreter writes to Z:, and reads L:'s label.
    const ToolResult written = machine.Run("cmd.exe /c ECHO restored> Z:\\a.txt");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(ReadFile(machine.folder() / "volumes" / "disk0-part1" / "a.txt"), "restored\r\n");
}

TEST(Diskpart, CleanDropsTheDisksVolumesAndZeroesItsEnds) {
    TestMachine machine("blank");
    AddDisk(machine, 0, 64 * kMiB);
    AddDisk(machine, 1, 64 * kMiB);
    // With no SIZE the partition fills the rest of disk 1. This volume must survive the clean of
    // disk 0.
    Prepare(machine,
            "SELECT DISK 1\nCREATE PARTITION PRIMARY\nFORMAT FS=NTFS LABEL=\"KEEP\"\nASSIGN LETTER=Y\n");
    // The second partition is formatted but never given a letter, so its record is the
    // [volume.0.2] checked below.
    Prepare(machine,
            "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=10\nFORMAT FS=NTFS\nASSIGN LETTER=Z\n"
            "CREATE PARTITION PRIMARY SIZE=10\nFORMAT FS=FAT32\n");
    WriteText(machine, "Z:\\z.txt", "z\n");
    WriteText(machine, "Y:\\y.txt", "y\n");
    ASSERT_TRUE(MachineIni(machine).HasSection("volume.0.2"));
    const fs::path z = machine.Drive('Z');
    const fs::path part2 = machine.folder() / "volumes" / "disk0-part2";
    ASSERT_TRUE(fs::is_directory(part2));
    // Bytes in both end MiB and between them.
    PutBytes(Image(machine), 512, std::vector<std::uint8_t>(kMiB - 512, 0xAB));
    PutBytes(Image(machine), 63 * kMiB, std::vector<std::uint8_t>(kMiB, 0xAB));
    // A byte in the middle of the disk must survive, because CLEAN zeroes only the first and the
    // last MiB.
    PutBytes(Image(machine), 32 * kMiB, {0xCD});
    const std::string before = machine.Events();

    const ToolResult cleaned = Script(machine, "SELECT DISK 0\nCLEAN\n");
    EXPECT_EQ(cleaned.exitCode, 0) << cleaned.err;
    EXPECT_NE(cleaned.out.find("DiskPart succeeded in cleaning the disk.\r\n"), std::string::npos);
    EXPECT_EQ(Bytes(Image(machine), 0, kMiB), std::vector<std::uint8_t>(kMiB, 0));
    EXPECT_EQ(Bytes(Image(machine), 63 * kMiB, kMiB), std::vector<std::uint8_t>(kMiB, 0));
    EXPECT_EQ(Bytes(Image(machine), 32 * kMiB, 1), std::vector<std::uint8_t>{0xCD});
    // The image keeps its size: zeroing writes over bytes and does not truncate.
    EXPECT_EQ(fs::file_size(Image(machine)), 64 * kMiB);
    const IniFile ini = MachineIni(machine);
    EXPECT_FALSE(ini.HasSection("drive.Z"));
    EXPECT_FALSE(ini.HasSection("volume.0.2"));
    // Both the lettered volume's drive folder and the unlettered volume's folder are deleted.
    EXPECT_FALSE(fs::exists(z));
    EXPECT_FALSE(fs::exists(part2));
    // Disk 1's volume and the drives on no disk stay.
    EXPECT_EQ(ini.Get("drive.Y", "label"), "KEEP");
    EXPECT_EQ(ReadFile(machine.Drive('Y') / "y.txt"), "y\r\n");
    EXPECT_TRUE(ini.HasSection("drive.C"));
    EXPECT_TRUE(fs::exists(machine.Drive('X') / "Windows" / "System32" / "diskpart.exe"));
    // The clean adds only one line, with no line for each dropped volume.
    EXPECT_EQ(machine.Events(), before + "diskpart: disk 0 cleaned\n");
}

struct FailureCase {
    std::string what;
    std::string setup;   // a script that succeeds first, when given
    std::string keys;    // a machine.ini change before the script, when given
    std::string script;  // every script goes on with commands that must not run
    int exitCode;
    // Only the end of the output is compared, because earlier commands print their own lines.
    std::vector<std::string> lines;  // the last lines printed
};

TEST(Diskpart, ACommandThatCannotBeDoneStopsTheScript) {
    // If the script went on after the failing line, CLEAN and CREATE would change machine.ini and
    // the events. The checks that both stay the same prove it stopped.
    const std::string after = "\nSELECT DISK 0\nCLEAN\nCREATE PARTITION PRIMARY SIZE=5\n";
    // Exit 5 is given for missing selections, invalid targets and unknown commands, and 4 when a
    // valid command fails on the disk. SIZE=64 cannot fit because the first MiB is taken. X: is
    // the machine's own drive. A 64 MiB image has 131072 sectors, so bad sector 0 fails the table
    // write and bad sector 131071 fails the zeroing of the last MiB.
    const FailureCase cases[] = {
        {"no disk selected",
         "",
         "",
         "CLEAN",
         5,
         {"There is no disk selected.", "Please select a disk and try again."}},
        {"no disk selected to create on",
         "",
         "",
         "CREATE PARTITION PRIMARY",
         5,
         {"There is no disk selected.", "Please select a disk and try again."}},
        {"a disk the machine lacks", "", "", "SELECT DISK 7", 5, {"The disk you specified is not valid."}},
        {"a partition the disk lacks",
         "",
         "",
         "SELECT DISK 0\nSELECT PARTITION 1",
         5,
         {"The partition you specified is not valid.", "Please select a valid partition."}},
        {"no partition selected",
         "",
         "",
         "SELECT DISK 0\nACTIVE",
         5,
         {"There is no partition selected.", "Please select a partition and try again."}},
        {"no volume selected",
         "",
         "",
         "SELECT DISK 0\nASSIGN LETTER=Q",
         5,
         {"There is no volume selected.", "Please select a volume and try again."}},
        {"no volume selected to format",
         "",
         "",
         "SELECT DISK 0\nFORMAT FS=NTFS",
         5,
         {"There is no volume selected.", "Please select a volume and try again."}},
        {"too little space",
         "",
         "",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=64",
         4,
         {"There is not enough usable space for this operation."}},
        {"a fifth primary partition",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=1\nCREATE PARTITION PRIMARY SIZE=1\n"
         "CREATE PARTITION PRIMARY SIZE=1\nCREATE PARTITION PRIMARY SIZE=1\n",
         "",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=1",
         4,
         {"The partition table of the disk is full: it holds four primary partitions."}},
        {"a letter in use",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=1\n",
         "",
         "SELECT DISK 0\nSELECT PARTITION 1\nASSIGN LETTER=X",
         4,
         {"The specified drive letter is not free to be assigned."}},
        {"a letter the volume does not hold",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=1\nASSIGN LETTER=Q\n",
         "",
         "SELECT VOLUME Q\nREMOVE LETTER=R",
         4,
         {"The selected volume has no such drive letter or mount point."}},
        {"a volume without a letter",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=1\n",
         "",
         "SELECT DISK 0\nSELECT PARTITION 1\nREMOVE",
         4,
         {"The selected volume has no such drive letter or mount point."}},
        {"a missing letter",
         "",
         "",
         "SELECT VOLUME=Q",
         5,
         {"The volume you selected is not valid or does not exist."}},
        {"a drive on no partition",
         "",
         "",
         "SELECT VOL C:",
         5,
         {"The volume you selected is not valid or does not exist."}},
        {"a volume number past the last",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=1\n",
         "",
         "SELECT VOLUME 1",
         5,
         {"The volume you selected is not valid or does not exist."}},
        {"an unknown command",
         "",
         "",
         "SELECT DISK 0\nFROB",
         5,
         {"The command \"FROB\" on line 2 is not known to DiskPart.",
          "DiskPart runs ACTIVE, ASSIGN, CLEAN, CREATE PARTITION PRIMARY, EXIT, FORMAT, REM, REMOVE and "
          "SELECT."}},
        {"an image that cannot be written",
         "",
         "disk.0.bad_sectors=0",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY",
         4,
         {"DiskPart has encountered an error: The request could not be performed because of an I/O device "
          "error."}},
        {"an image whose last MiB cannot be written",
         "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=1\nASSIGN\n",
         "disk.0.bad_sectors=131071",
         "SELECT DISK 0\nCLEAN",
         4,
         {"DiskPart has encountered an error: The request could not be performed because of an I/O device "
          "error."}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestMachine machine("blank");
        AddDisk(machine, 0, 64 * kMiB);
        if (!c.setup.empty()) Prepare(machine, c.setup);
        if (!c.keys.empty()) machine.Set(c.keys);
        // The snapshot is taken after setup and keys, so only the failing script is judged.
        const std::string ini = ReadFile(machine.folder() / "machine.ini");
        const std::string events = machine.Events();
        const ToolResult result = Script(machine, c.script + after);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        std::vector<std::string> expected = c.lines;
        // The wanted tail ends in a blank line: the message lines, then an empty line, each ending
        // in CRLF.
        expected.emplace_back("");
        const std::string tail = Crlf(expected);
        // The size check comes first because compare throws std::out_of_range when the start
        // position is past the end of a shorter output.
        EXPECT_TRUE(result.out.size() >= tail.size() &&
                    result.out.compare(result.out.size() - tail.size(), tail.size(), tail) == 0)
            << result.out;
        EXPECT_EQ(result.out.find("Leaving DiskPart..."), std::string::npos);
        EXPECT_EQ(ReadFile(machine.folder() / "machine.ini"), ini);
        EXPECT_EQ(machine.Events(), events);
    }
}

TEST(Diskpart, ItsOwnCommandLineAndAScriptThatCannotBeRead) {
    TestMachine machine("blank");
    AddDisk(machine, 0, 64 * kMiB);
    WriteText(machine, "X:\\run.sp", "SELECT DISK 0\nCLEAN\n");
    const struct {
        std::string line;
        int exitCode;
        std::string out;
    } cases[] = {
        {"diskpart", 2,
         Crlf({"The arguments specified for DiskPart are not valid.", "Usage: DISKPART /s <script file>"})},
        {"diskpart /s", 2,
         Crlf({"The arguments specified for DiskPart are not valid.", "Usage: DISKPART /s <script file>"})},
        {"diskpart /s X:\\run.sp X:\\run.sp", 2,
         Crlf({"The arguments specified for DiskPart are not valid.", "Usage: DISKPART /s <script file>"})},
        {"diskpart /x X:\\run.sp", 2,
         Crlf({"The arguments specified for DiskPart are not valid.", "Usage: DISKPART /s <script file>"})},
        {"diskpart /s X:\\none.sp", 3,
         Crlf({"DiskPart cannot open the script file X:\\none.sp: The system cannot find the path "
               "specified."})},
        {"diskpart /s X:\\Temp", 3, Crlf({"DiskPart cannot read the script file X:\\Temp."})},
        {"DISKPART.EXE /S \"X:\\RUN.SP\" ", 0, ""},
    };
    for (const auto& c : cases) {
        const ToolResult result = machine.Run(c.line);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.line;
        // Output is compared only for refusals. The successful run prints the usual messages.
        if (c.exitCode != 0) {
            EXPECT_EQ(result.out, c.out) << c.line;
        }
    }
    // Only the last case runs the script, so there is exactly one clean.
    EXPECT_EQ(machine.Events(), "diskpart: disk 0 cleaned\n");
}

TEST(Diskpart, LettersComeAndGoWhileTheVolumeStays) {
    TestMachine machine("blank");
    AddDisk(machine, 0, 64 * kMiB);
    // With C:, E: and X: taken, a bare ASSIGN gives the two volumes D: and F:, the first free
    // letters.
    machine.Set("drive.E.type=removable");  // C:, E: and X: are taken
    Prepare(machine,
            "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=10\nFORMAT FS=NTFS LABEL=\"DATA\"\nASSIGN\n"
            "CREATE PARTITION PRIMARY SIZE=10\nFORMAT FS=FAT32\nASSIGN\n");
    IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.Get("drive.D", "partition"), "1");
    EXPECT_EQ(ini.Get("drive.F", "partition"), "2");
    WriteText(machine, "D:\\keep.txt", "kept\n");

    // REMOVE keeps the volume: its record moves to [volume.0.1] with its folder, label and size.
    Prepare(machine, "SELECT VOLUME=D\nREMOVE\n");
    ini = MachineIni(machine);
    EXPECT_FALSE(ini.HasSection("drive.D"));
    EXPECT_EQ(Keys(ini, "volume.0.1"),
              (std::vector<std::string>{"path=volumes/disk0-part1", "label=DATA", "fs=NTFS", "size_mb=10"}));
    // Volumes are numbered by disk and partition from 0, letter or none.
    Prepare(machine, "SELECT VOLUME 0\nASSIGN LETTER=G\n");
    EXPECT_EQ(ReadFile(machine.Drive('G') / "keep.txt"), "kept\r\n");
    EXPECT_EQ(MachineIni(machine).Get("drive.G", "label"), "DATA");
    // The restore's way to free a letter: ASSIGN moves the volume to the first free one, here D:.
    Prepare(machine, "SELECT DISK 0\nSELECT VOLUME=F\nASSIGN\n");
    ini = MachineIni(machine);
    EXPECT_FALSE(ini.HasSection("drive.F"));
    EXPECT_EQ(ini.Get("drive.D", "partition"), "2");
    // FORMAT empties a volume and records its new name.
    Prepare(machine, "SELECT VOLUME G\nFORMAT FS=NTFS LABEL=\"FRESH\" QUICK\n");
    EXPECT_FALSE(fs::exists(machine.Drive('G') / "keep.txt"));
    EXPECT_EQ(MachineIni(machine).Get("drive.G", "label"), "FRESH");
    const std::string events = machine.Events();
    // The lines must appear in this order and next to each other. REMOVE and the letter moves are
    // logged like assignments.
    EXPECT_NE(events.find("diskpart: D: assigned to disk 0 partition 1\n"
                          "diskpart: disk 0 partition 2 created (10 MB)\n"
                          "diskpart: disk 0 partition 2 formatted FAT32 \"\"\n"
                          "diskpart: F: assigned to disk 0 partition 2\n"
                          "diskpart: D: removed from disk 0 partition 1\n"
                          "diskpart: G: assigned to disk 0 partition 1\n"
                          "diskpart: D: assigned to disk 0 partition 2 in place of F:\n"
                          "diskpart: disk 0 partition 1 formatted NTFS \"FRESH\"\n"),
              std::string::npos)
        << events;
}

// A partition made in front of others takes number 1: the volume of the old partition 1 is number 2 now,
// and ACTIVE on partition 2 marks the old one's entry.
TEST(Diskpart, PartitionNumbersFollowPlacesOnTheDisk) {
    TestMachine machine("blank");
    AddDisk(machine, 0, 64 * kMiB);
    // A table made elsewhere: one partition at 20 MiB, the volume Q: on it.
    std::vector<std::uint8_t> entry{0x00, 0xFE, 0xFF, 0xFF, 0x07, 0xFE, 0xFF, 0xFF,
                                    0x00, 0xA0, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00};
    // The entry with the mark at 510 gives the image a table the tool reads. The machine.ini keys
    // then tie Q: to that partition as number 1.
    PutBytes(Image(machine), 446, entry);
    PutBytes(Image(machine), 510, {0x55, 0xAA});
    machine.Set("drive.Q.path=drives/Q");
    machine.Set("drive.Q.disk=0");
    machine.Set("drive.Q.partition=1");
    // The 10 MB partition fits in the gap before 20 MiB, so it becomes partition 1 and Q:'s
    // becomes 2. SELECT PARTITION 2 then picks the old one.
    Prepare(machine,
            "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=10\nFORMAT FS=NTFS\nASSIGN LETTER=R\n"
            "SELECT PARTITION 2\nACTIVE\n");
    const IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.Get("drive.Q", "partition"), "2");
    EXPECT_EQ(ini.Get("drive.R", "partition"), "1");
    EXPECT_EQ(Bytes(Image(machine), 446, 1),
              std::vector<std::uint8_t>{0x80});  // slot 0: the partition at 20 MiB
    // Slot 1 holds the new partition's entry, and its first byte shows it is not active.
    EXPECT_EQ(Bytes(Image(machine), 462, 16),
              (std::vector<std::uint8_t>{0x00, 0x20, 0x21, 0x00, 0x07, 0x66, 0x25, 0x01, 0x00, 0x08, 0x00,
                                         0x00, 0x00, 0x50, 0x00, 0x00}));
}

// The creator's stick script, run as the creator runs it: the stick's volume is selected by its letter
// (with or without the colon), emptied, made NTFS without a label, and its partition becomes the only active
// one of the stick's disk; the internal disk keeps its own active partition.
TEST(Diskpart, TheCreatorsScriptFormatsTheStick) {
    TestMachine machine("blank");
    AddDisk(machine, 0, 64 * kMiB);
    // Disk 0 gets an active partition of its own, which must stay active when the stick's
    // partition is marked.
    Prepare(machine, "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=10\nSELECT PARTITION 1\nACTIVE\n");
    AddDisk(machine, 1, 64 * kMiB);
    machine.Set("disk.1.media=removable");
    // The stick as it was bought: its volume at 1 MiB, and a second partition marked active.
    PutBytes(Image(machine, 1), 446, {0x00, 0xFE, 0xFF, 0xFF, 0x0C, 0xFE, 0xFF, 0xFF, 0x00, 0x08, 0x00,
                                      0x00, 0x00, 0xA0, 0x00, 0x00, 0x80, 0xFE, 0xFF, 0xFF, 0x0C, 0xFE,
                                      0xFF, 0xFF, 0x00, 0x58, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00});
    PutBytes(Image(machine, 1), 510, {0x55, 0xAA});
    // E: is tied to disk 1 partition 1, the stick's volume at 1 MiB.
    for (const char* assignment :
         {"drive.E.type=removable", "drive.E.path=drives/E", "drive.E.label=USB DISK", "drive.E.fs=FAT32",
          "drive.E.disk=1", "drive.E.partition=1"})
        machine.Set(assignment);
    // The script selects disk 0 first, yet SELECT VOL moves the focus to the stick's volume.
    // FORMAT and ACTIVE therefore act on disk 1.
    for (const char* volume : {"E:", "e"}) {
        SCOPED_TRACE(volume);
        // The file is written again on each pass, so the second pass also shows that FORMAT
        // empties the volume.
        WriteText(machine, R"(E:\old\file.txt)", "old\n");
        WriteText(machine, R"(X:\Temp Dir\01Script\FormatUFD.sp)",
                  std::string("SELECT DISK 0\nSELECT VOL ") + volume +
                      "\nFORMAT FS=NTFS QUICK OVERRIDE\nACTIVE\nEXIT\n");
        const ToolResult result =
            machine.Run("Redir.exe cmd.exe /c DISKPART /S \"X:\\Temp Dir\\01Script\\FormatUFD.sp\"");
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        // Disk 0's partition is volume 0, the stick's volume 1.
        EXPECT_NE(result.out.find("Volume 1 is the selected volume.\r\n"), std::string::npos) << result.out;
        EXPECT_TRUE(fs::is_empty(machine.Drive('E')));
        const IniFile ini = MachineIni(machine);
        EXPECT_EQ(ini.Get("drive.E", "label"), "");
        EXPECT_EQ(ini.Get("drive.E", "fs"), "NTFS");
        EXPECT_EQ(ini.Get("drive.E", "type"), "removable");
        // Stick: slot 0 active and NTFS, slot 1 no longer active; disk 0's partition still active.
        EXPECT_EQ(Bytes(Image(machine, 1), 446, 1), std::vector<std::uint8_t>{0x80});
        EXPECT_EQ(Bytes(Image(machine, 1), 450, 1), std::vector<std::uint8_t>{0x07});
        EXPECT_EQ(Bytes(Image(machine, 1), 462, 1), std::vector<std::uint8_t>{0x00});
        EXPECT_EQ(Bytes(Image(machine, 0), 446, 1), std::vector<std::uint8_t>{0x80});
    }
    const std::string events = machine.Events();
    EXPECT_NE(events.find("diskpart: disk 1 partition 1 formatted NTFS \"\"\n"
                          "diskpart: disk 1 partition 1 marked active\n"),
              std::string::npos)
        << events;
}

TEST(Diskpart, HostileInputStaysOutside) {
    TestMachine machine("blank");
    AddDisk(machine, 0, 64 * kMiB);
    Prepare(machine, "SELECT DISK 0\nCREATE PARTITION PRIMARY SIZE=10\nFORMAT FS=NTFS\nASSIGN LETTER=Z\n");
    const std::string events = machine.Events();

    // A script named by a host path, or by a path climbing out of the drive, is looked for on the machine's
    // drives only: the scripts beside the machine folder and elsewhere on the host are not run.
    TempDir outside;
    WriteFile(outside / "clean.sp", "SELECT DISK 0\r\nCLEAN\r\n");
    WriteFile(machine.folder().parent_path() / "clean.sp", "SELECT DISK 0\r\nCLEAN\r\n");
    for (const std::string& path : {(outside / "clean.sp").string(), std::string("..\\..\\..\\clean.sp"),
                                    std::string("X:\\..\\..\\..\\clean.sp")}) {
        const ToolResult result = machine.Run("diskpart /s " + path);
        EXPECT_EQ(result.exitCode, 3) << path << result.out;
    }
    EXPECT_EQ(machine.Events(), events);

    // A script larger than 1 MiB runs no line; one of 1 MiB runs.
    std::string script = "SELECT DISK 0\r\nSELECT PARTITION 1\r\n";
    // Newlines pad the script to exactly 1 << 20 bytes. It runs, selecting the partition made
    // above. One byte more makes it refused whole with exit 3.
    script += std::string((1 << 20) - script.size(), '\n');
    WriteFile(HostPath(machine, "X:\\big.sp"), script);
    EXPECT_EQ(machine.Run("diskpart /s X:\\big.sp").exitCode, 0);
    WriteFile(HostPath(machine, "X:\\big.sp"), script + "\n");
    const ToolResult big = machine.Run("diskpart /s X:\\big.sp");
    EXPECT_EQ(big.exitCode, 3);
    EXPECT_EQ(big.out, Crlf({"The script file X:\\big.sp is larger than 1 MiB; DiskPart does not run it."}));

    // A volume record whose folder leads out of the machine is refused by the machine's reader: set refuses
    // it, and a machine file holding it runs nothing.
    WriteFile(outside / "victim" / "file.txt", "host");
    // The machine tool refuses the setting with exit 2 and leaves machine.ini unchanged, so the
    // records below have to be appended by hand.
    const ToolResult set = orla::test::RunBuilt(
        "orla-machine",
        {"set", machine.folder().string(), "volume.0.2.path=" + (outside / "victim").string()});
    EXPECT_EQ(set.exitCode, 2);
    EXPECT_NE(set.err.find("does not stay inside the machine folder"), std::string::npos) << set.err;
    const std::string ini = ReadFile(machine.folder() / "machine.ini");
    const auto lines = std::count(ini.begin(), ini.end(), '\n');
    for (const std::string& record : {"[volume.0.2]\npath = " + (outside / "victim").string() + "\n",
                                      std::string("[volume.0.2]\npath = volumes/../../x\n")}) {
        WriteFile(machine.folder() / "machine.ini", ini + record);
        const ToolResult refused = machine.Run("diskpart /s X:\\run.sp");
        // The machine file is refused before any script line runs, with exit 2. The host file
        // keeps its text, and no event is logged.
        EXPECT_EQ(refused.exitCode, 2) << record;
        EXPECT_NE(refused.err.find("line " + std::to_string(lines + 2) + ": path"), std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(ReadFile(outside / "victim" / "file.txt"), "host");
    EXPECT_EQ(machine.Events(), events);
}

}  // namespace
}  // namespace orla::sim::test
