// The machine file as every program reads it: a malformed one is refused whole with its line, and the
// machine then has no drive and no disk; rewrites that never lose the file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/Machine.h"
#include "tests/support/TestSupport.h"

namespace orla::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// dir_ is declared before machine_, so it is built first and machine_ can be initialised from its
// path; swapping the two declarations would pass the path of an unbuilt TempDir.
class MachineFileTest : public ::testing::Test {
  protected:
    // Replaces machine.ini in the fixture's folder with the given text.
    void Machine(const std::string& ini) const { WriteFile(dir_ / "machine.ini", ini); }
    // Files the update may have left beside machine.ini.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        // Every name other than machine.ini and its lock file counts, so a temporary such as
        // machine.ini.new left behind by an update shows up here.
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "machine.ini" && name != "machine.ini.lock") names.push_back(name);
        }
        return names;
    }
    TempDir dir_;
    ScopedMachine machine_{dir_.path()};
};

// A drive and a disk that would be there if the file were half read.
const std::string kUsablePart = "[drive.X]\npath = drives/X\n[disk.0]\nimage = disks/0.img\n";
constexpr int kUsableLines = 4;

// One malformed machine file: the text appended to kUsablePart, the line within that text the
// message must name, and fragments the message must contain.
struct BadMachine {
    std::string text;                // after kUsablePart
    int line;                        // in text
    std::vector<std::string> words;  // in the message
};

class MalformedMachine : public MachineFileTest, public ::testing::WithParamInterface<BadMachine> {};

// Besides checking the message, this requires that nothing be half-read: the drive and disk
// defined in kUsablePart must not appear, and the kept ini must not even hold the [drive.X]
// section.
TEST_P(MalformedMachine, IsRefusedWholeNamingTheLine) {
    const BadMachine& c = GetParam();
    Machine(kUsablePart + c.text);
    const MachineState machine = LoadMachine();
    ASSERT_TRUE(machine.error) << c.text;
    const std::string& message = machine.error->message;
    EXPECT_EQ(message.rfind("machine.ini line " + std::to_string(kUsableLines + c.line) + ": ", 0), 0u)
        << message;
    for (const std::string& word : c.words)
        EXPECT_NE(message.find(word), std::string::npos) << word << " in: " << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(machine.kind, MachineKind::Folder);
    EXPECT_TRUE(machine.drives.empty());
    EXPECT_TRUE(machine.disks.empty());
    EXPECT_FALSE(machine.ini.HasSection("drive.X"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedMachine,
    ::testing::Values(
        // The file's form.
        BadMachine{"[drive.C\npath = drives/C\n", 1, {"no closing ]"}},
        BadMachine{"[firmware]\nmodel = \x01\x02\x03\0\n"s, 2, {"control character 0x01"}},
        BadMachine{"[drive.x]\n", 1, {"[drive.x] appears again (first on line 1)"}},
        BadMachine{"[drive.C]\npath = drives/C\npath = drives/D\n", 3, {"key \"path\" appears again"}},
        BadMachine{"[env]\nnothing here\n", 2, {"expected \"key = value\""}},
        // Section names.
        BadMachine{
            "[disk.99999999999]\nimage = d.img\n", 1, {"[disk.99999999999]", "[disk.0] to [disk.255]"}},
        BadMachine{"[disk.256]\nimage = d.img\n", 1, {"[disk.256]"}},
        BadMachine{"[disk.01]\nimage = d.img\n", 1, {"[disk.01]"}},
        BadMachine{"[disk.-1]\nimage = d.img\n", 1, {"[disk.-1]"}},
        BadMachine{"[disk.x]\nimage = d.img\n", 1, {"[disk.x]"}},
        BadMachine{"[drive.CC]\n", 1, {"[drive.CC]", "[drive.A] to [drive.Z]"}},
        BadMachine{"[drive.1]\n", 1, {"[drive.1]"}}, BadMachine{"[drive.]\n", 1, {"[drive.]"}},
        // Numbers and names.
        BadMachine{
            "[drive.C]\nsize_mb = abc\n", 2, {"size_mb must be a whole number of megabytes", "not \"abc\""}},
        BadMachine{"[drive.C]\nsize_mb = -5\n", 2, {"size_mb", "from 0 to 1073741824", "not \"-5\""}},
        BadMachine{"[drive.C]\nsize_mb = 99999999999999999999\n", 2, {"size_mb"}},
        BadMachine{"[drive.C]\nsize_mb = 12 MB\n", 2, {"size_mb"}},
        BadMachine{"[drive.C]\nmedia = 2\n", 2, {"media", "from 0 to 1"}},
        BadMachine{"[drive.C]\ndisk = 256\n", 2, {"disk", "from 0 to 255"}},
        BadMachine{"[drive.C]\npartition = 0\n", 2, {"partition", "from 1 to 128"}},
        BadMachine{"[drive.C]\ntype = floppy\n",
                   2,
                   {"type must be one of fixed, removable, cdrom, remote, ramdisk", "not \"floppy\""}},
        BadMachine{"[disk.1]\nmedia = fixed\n", 1, {"[disk.1] names no image"}},
        BadMachine{
            "[disk.1]\nimage = d.img\nmedia = ssd\n", 3, {"media must be fixed or removable", "\"ssd\""}},
        BadMachine{"[disk.1]\nimage = d.img\nrotation = 70000\n", 3, {"rotation", "from 0 to 65535"}},
        BadMachine{"[disk.1]\nimage = d.img\nbad_sectors = 0, 5x\n", 3, {"bad_sectors", "\"0, 5x\""}},
        BadMachine{"[battery]\nstatus = 0\n", 2, {"status", "from 1 to 11"}},
        BadMachine{"[battery]\nstatus = on mains\n", 2, {"status"}},
        BadMachine{"[system]\nplatform = 9\n", 2, {"platform", "from 0 to 3"}},
        BadMachine{"[system]\nmajor = six\n", 2, {"major"}},
        BadMachine{"[system]\nminor = 256\n", 2, {"minor"}},
        BadMachine{"[firmware]\nsmbios_major = 300\n", 2, {"smbios_major"}},
        BadMachine{"[env]\nTemp = X:\\Temp\n\"ORLA_MACHINE=/\" = x\n",
                   3,
                   {"environment variable \"ORLA_MACHINE=/\""}},
        // Paths that leave the machine folder.
        BadMachine{"[drive.C]\npath = ../outside\n",
                   2,
                   {"path \"../outside\" does not stay inside the machine folder"}},
        BadMachine{"[drive.C]\npath = /\n", 2, {"path \"/\""}},
        BadMachine{"[drive.C]\npath = /tmp\n", 2, {"path \"/tmp\""}},
        BadMachine{"[drive.C]\npath = drives/../..\n", 2, {"path"}},
        BadMachine{"[drive.C]\npath = .\n", 2, {"path \".\""}},
        BadMachine{"[drive.C]\npath = \"drives/C\\x00/../../..\"\n", 2, {"path \"drives/C\\x00/../../..\""}},
        BadMachine{"[disk.1]\nimage = ../d.img\n", 2, {"image \"../d.img\"", "no block device under /dev"}},
        BadMachine{"[disk.1]\nimage = /etc/passwd\n", 2, {"image \"/etc/passwd\""}},
        BadMachine{"[disk.1]\nimage = /dev/null\n", 2, {"image \"/dev/null\""}},
        BadMachine{"[disk.1]\nimage = /dev/../etc/passwd\n", 2, {"image"}},
        BadMachine{"[firmware]\nsmbios = /etc/passwd\n", 2, {"smbios \"/etc/passwd\""}},
        BadMachine{"[firmware]\nsmbios = ../smbios.bin\n", 2, {"smbios"}},
        // Volumes without a drive letter.
        BadMachine{"[volume.0]\npath = v\n", 1, {"[volume.0] names no volume", "[volume.D.P]"}},
        BadMachine{"[volume.256.1]\npath = v\n", 1, {"[volume.256.1]", "disk D from 0 to 255"}},
        BadMachine{"[volume.0.0]\npath = v\n", 1, {"[volume.0.0]", "partition P from 1 to 128"}},
        BadMachine{"[volume.0.129]\npath = v\n", 1, {"[volume.0.129]"}},
        BadMachine{"[volume.00.1]\npath = v\n", 1, {"[volume.00.1]"}},
        BadMachine{"[volume.0.1.2]\npath = v\n", 1, {"[volume.0.1.2]"}},
        BadMachine{"[volume.0.1]\nlabel = x\n", 1, {"[volume.0.1] names no path"}},
        BadMachine{"[volume.0.1]\npath = v\nsize_mb = big\n", 3, {"size_mb", "\"big\""}},
        BadMachine{"[volume.0.1]\npath = ../outside\n", 2, {"path \"../outside\" does not stay inside"}},
        BadMachine{"[volume.0.1]\npath = volumes/../..\n", 2, {"path \"volumes/../..\""}},
        // A partition's volume has one record.
        BadMachine{
            "[drive.Z]\ndisk = 0\npartition = 1\n[volume.0.1]\npath = v\n",
            4,
            {"[volume.0.1] records the volume of disk 0 partition 1, which [drive.Z] records already"}},
        BadMachine{"[drive.Z]\ndisk = 0\npartition = 1\n[drive.Y]\ndisk = 0\npartition = 1\n",
                   4,
                   {"[drive.Y]", "which [drive.Z] records already"}}),
    [](const ::testing::TestParamInfo<BadMachine>& info) { return "Case" + std::to_string(info.index); });

// Each text puts values at both ends of their ranges or uses allowed spellings: section names and
// type and media words in other cases, a path that goes out through ".." and comes back in, and a
// block device under /dev that need not exist.
TEST_F(MachineFileTest, ValuesAtTheEdgesOfTheirRangesAreUsable) {
    const char* cases[] = {
        "[drive.C]\nsize_mb = 0\nmedia = 0\ndisk = 0\npartition = 1\n",
        "[drive.c]\nsize_mb = 1073741824\nmedia = 1\ndisk = 255\npartition = 128\ntype = RamDisk\n",
        "[disk.255]\nimage = disks/255.img\nrotation = 65535\nmedia = Removable\nbad_sectors = 0,53 7\n",
        "[disk.1]\nimage = /dev/orla-no-such-disk\n",  // a block device that is not plugged in
        "[battery]\nstatus = 11\n[system]\nplatform = 3\nmajor = 255\nminor = 0\n",
        "[firmware]\nsmbios = firmware/smbios.bin\nsmbios_major = 255\n",
        "[drive.C]\npath = drives/../drives/C\n",
        "[volume.255.128]\npath = volumes/v\nsize_mb = 0\n",
        // Other partitions, or the same partition number on another disk.
        "[drive.Z]\ndisk = 0\npartition = 1\n[volume.0.2]\npath = v\n[drive.Y]\ndisk = 1\npartition = 1\n"
        "[drive.W]\npartition = 1\n[drive.V]\ndisk = 0\n",
    };
    for (const char* text : cases) {
        Machine(text);
        const MachineState machine = LoadMachine();
        // value_or(Error{}) gives an empty message when there is no error, so the stream never
        // reads an empty optional.
        EXPECT_FALSE(machine.error) << text << machine.error.value_or(Error{}).message;
    }
    // bad_sectors accepts commas and blanks between numbers, and "0,53 7" reads as the sorted set
    // {0, 7, 53}.
    Machine("[disk.255]\nimage = disks/255.img\nmedia = Removable\nbad_sectors = 0,53 7\n");
    // at throws if disk 255 was not loaded, which fails the test instead of reading a default.
    const DiskInfo disk = LoadMachine().disks.at(255);
    EXPECT_TRUE(disk.removable);
    EXPECT_EQ(disk.badSectors, (std::set<std::uint64_t>{0, 7, 53}));
}

// A [volume.D.P] section gives a volume with no letter (letter 0). It is listed under volumes and
// not under drives, and its path is taken relative to the machine folder.
TEST_F(MachineFileTest, AVolumeWithoutALetterIsReadFromItsSection) {
    Machine("[volume.3.2]\npath = volumes/v\nlabel = SDV\nfs = FAT32\nsize_mb = 400\n");
    const MachineState machine = LoadMachine();
    ASSERT_EQ(machine.volumes.size(), 1u) << machine.error.value_or(Error{}).message;
    const DriveInfo& volume = machine.volumes[0];
    EXPECT_EQ(volume.letter, 0);
    EXPECT_EQ(volume.disk, 3);
    EXPECT_EQ(volume.partition, 2);
    EXPECT_EQ(volume.hostPath, dir_.path() / "volumes/v");
    EXPECT_EQ(volume.label, "SDV");
    EXPECT_EQ(volume.fileSystem, "FAT32");
    EXPECT_EQ(volume.sizeMb, 400);
    EXPECT_TRUE(machine.drives.empty());
}

// The check runs on the path after its links are followed: drives/in leads to drives/real, which
// is inside, while drives/C leads to "/".
TEST_F(MachineFileTest, LinksAreFollowedBeforeThePathIsChecked) {
    fs::create_directories(dir_ / "drives/real");
    fs::create_directory_symlink("real", dir_ / "drives/in");
    fs::create_directory_symlink("/", dir_ / "drives/C");
    Machine("[drive.D]\npath = drives/in\n[drive.E]\npath = " + (dir_ / "drives/real").string() + "\n");
    EXPECT_FALSE(LoadMachine().error);  // a link inside, an absolute path inside
    Machine(
        "[drive.D]\npath = drives/in\n[drive.C]\ntype = fixed\n");  // C's default folder drives/C leads out
    const MachineState machine = LoadMachine();
    ASSERT_TRUE(machine.error);
    EXPECT_EQ(machine.error->message,
              "machine.ini line 3: path \"drives/C\" does not stay inside the machine folder");
}

// Only links beneath the machine folder are judged; reaching the folder itself through a link
// still gives a usable machine with its one drive.
TEST_F(MachineFileTest, AMachineFolderReachedThroughALinkIsUsable) {
    TempDir other;
    fs::create_directory_symlink(dir_.path(), other / "link");
    Machine("[drive.C]\npath = drives/C\n");
    ScopedMachine linked(other / "link");
    const MachineState machine = LoadMachine();
    EXPECT_FALSE(machine.error);
    EXPECT_EQ(machine.drives.size(), 1u);
}

// Ways machine.ini cannot be read that can be forced even as root; each one fails the read and the update,
// and the update leaves what is there as it was.
struct Unreadable {
    // what names the case in failure output, make builds the unreadable thing at machine.ini, and
    // words must appear in both error messages.
    const char* what;
    void (*make)(const fs::path& file);
    const char* words;
};

// The folder case writes a file inside machine.ini so that machine.ini ends up a folder. The size
// case is "[s]\n" plus 1048576 semicolons, four bytes over the limit.
const Unreadable kUnreadable[] = {
    {"a folder", [](const fs::path& file) { WriteFile(file / "inside", "x"); }, "not a file"},
    {"a link to itself", [](const fs::path& file) { fs::create_symlink("machine.ini", file); },
     "symbolic links"},
    {"missing", [](const fs::path&) {}, "No such file"},
    {"larger than 1 MiB", [](const fs::path& file) { WriteFile(file, "[s]\n" + std::string(1 << 20, ';')); },
     "larger than 1 MiB"},
    {"unclosed section",
     [](const fs::path& file) { WriteFile(file, "[packages]\nC:\\Kit\\a.msi = installed\n[drivers\n"); },
     "machine.ini line 3: "},
    {"binary",
     [](const fs::path& file) {
         WriteFile(file,
                   "\x7f"
                   "ELF\0\0\0\0[packages]\n"s);
     },
     "control character"},
};

// What is at the path, to compare before and after.
std::string Snapshot(const fs::path& path) {
    // Passing ec keeps symlink_status from throwing when nothing is at the path.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // symlink_status does not follow links, so a link, even one pointing at itself, is reported as
    // a link before the other checks look at it.
    if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_directory(status)) return "folder";
    if (!fs::exists(status)) return "nothing";
    return "file " + ReadFile(path);
}

TEST_F(MachineFileTest, AFailedReadFailsTheLoadAndTheUpdateAndLeavesTheFile) {
    // remove_all clears whatever the previous case left at machine.ini, whether it was a file, a
    // folder or a link.
    for (const Unreadable& c : kUnreadable) {
        fs::remove_all(dir_ / "machine.ini");
        c.make(dir_ / "machine.ini");
        const std::string before = Snapshot(dir_ / "machine.ini");
        const MachineState machine = LoadMachine();
        ASSERT_TRUE(machine.error) << c.what;
        EXPECT_NE(machine.error->message.find(c.words), std::string::npos)
            << c.what << ": " << machine.error->message;
        bool changed = false;
        // The update must fail before running the callback, so changed stays false and nothing is
        // written.
        const Status updated = UpdateMachineFile(dir_.path(), [&](IniFile& ini) {
            changed = true;
            ini.Set("packages", "C:\\Kit\\b.msi", "installed");
        });
        ASSERT_FALSE(updated) << c.what;
        // The update gives exactly the load's message, so both report one reading of the file.
        EXPECT_EQ(updated.error().message, machine.error->message) << c.what;
        EXPECT_FALSE(changed) << c.what;
        EXPECT_EQ(Snapshot(dir_ / "machine.ini"), before) << c.what;
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << c.what;
    }
}

TEST_F(MachineFileTest, AFailedWriteLeavesTheOldFile) {
    const std::string old = "[packages]\nC:\\Kit\\a.msi = installed\n";
    Machine(old);
    // A limit on the size of files this process writes fails the write of the new file, as a full disk would.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            rlimit small = limit;
            small.rlim_cur = old.size();
            setrlimit(RLIMIT_FSIZE, &small);
            const Status updated = UpdateMachineFile(
                dir_.path(), [](IniFile& ini) { ini.Set("packages", "C:\\Kit\\b.msi", "installed"); });
            setrlimit(RLIMIT_FSIZE, &limit);  // for the message, which goes to a file too
            std::fputs(updated ? "written" : updated.error().message.c_str(), stderr);
            std::_Exit(updated ? 0 : 3);
        },
        ::testing::ExitedWithCode(3), "cannot write .*machine.ini.new.*File too large");
    // The parent process checks that the old content survived and that the partly written new file
    // was removed.
    EXPECT_EQ(ReadFile(dir_ / "machine.ini"), old);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(MachineFileTest, AnUpdateNeverSpoilsAUsableMachineButMayMendABrokenOne) {
    Machine("[drive.C]\npath = drives/C\n");
    const std::string before = ReadFile(dir_ / "machine.ini");
    const Status spoilt =
        UpdateMachineFile(dir_.path(), [](IniFile& ini) { ini.Set("drive.Z", "path", "/"); });
    ASSERT_FALSE(spoilt);
    EXPECT_EQ(spoilt.error().message,
              "machine.ini line 4: path \"/\" does not stay inside the machine folder");
    EXPECT_EQ(ReadFile(dir_ / "machine.ini"), before);

    // Both drives start out invalid: C's size_mb is "abc" and D's is -1.
    Machine("[drive.C]\npath = drives/C\nsize_mb = abc\n[drive.D]\nsize_mb = -1\n");
    // This update succeeds although [drive.D] is still invalid afterwards, so an already broken
    // file can be mended one step at a time.
    ASSERT_TRUE(UpdateMachineFile(dir_.path(), [](IniFile& ini) { ini.Set("drive.C", "size_mb", "5"); }));
    ASSERT_TRUE(UpdateMachineFile(dir_.path(), [](IniFile& ini) { ini.Remove("drive.D", "size_mb"); }));
    const MachineState mended = LoadMachine();
    EXPECT_FALSE(mended.error);
    EXPECT_EQ(mended.drives.at('C').sizeMb, 5);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// CreateMachineFile writes only when no machine.ini exists and its content is usable: the second
// call leaves the first file as it was, and the ".." path leaves the fresh folder with no file.
TEST_F(MachineFileTest, CreateWritesOnlyANewUsableMachine) {
    IniFile ini;
    ini.Set("drive.C", "path", "drives/C");
    ASSERT_TRUE(CreateMachineFile(dir_.path(), ini));
    EXPECT_EQ(ReadFile(dir_ / "machine.ini"), "[drive.C]\npath = drives/C\n");
    ini.Set("drive.C", "path", "drives/D");
    EXPECT_FALSE(CreateMachineFile(dir_.path(), ini));
    EXPECT_EQ(ReadFile(dir_ / "machine.ini"), "[drive.C]\npath = drives/C\n");

    TempDir fresh;
    ini.Set("drive.C", "path", "..");
    EXPECT_FALSE(CreateMachineFile(fresh.path(), ini));
    EXPECT_FALSE(fs::exists(fresh / "machine.ini"));
}

TEST_F(MachineFileTest, EventsStayOneLinePerChange) {
    // A line feed, a carriage return and a NUL in the text are written as the characters \n, \r
    // and \x00, so each call adds exactly one "program: text" line.
    ASSERT_TRUE(AppendMachineEvent(dir_.path(), "msiexec", "installed C:\\a\n[drive.Z]\r.msi"));
    ASSERT_TRUE(AppendMachineEvent(dir_.path(), "drvload", "loaded X:\\d\\a=b.inf\0"s));
    EXPECT_EQ(ReadFile(dir_ / "events.log"),
              "msiexec: installed C:\\a\\n[drive.Z]\\r.msi\ndrvload: loaded X:\\d\\a=b.inf\\x00\n");
}

}  // namespace
}  // namespace orla::test
