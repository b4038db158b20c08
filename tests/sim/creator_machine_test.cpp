// The creator machine: its options and what they make, its boot image applied and run, its program folder,
// and media put into and taken out of its drives while programs run.
#include <gtest/gtest.h>
#include <wimlib.h>

#include <fstream>
#include <optional>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "sim/wintools/DiskpartTable.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;
using orla::test::BinDir;
using orla::test::ReadFile;
using orla::test::RunBuilt;
using orla::test::ScopedMachine;
using orla::test::ToolResult;

// Builds creator machines with different options and checks what each makes: the ini sections for
// drives and disks, the partition tables read from the disk images, files present and absent, and
// the contents of boot.wim through wimlib. ReadTable, SameTable and ImageHas are the helpers the
// first test uses to compare what each case expects with what was built. Later tests apply the
// boot image and run its cmd.exe, compare the program folder against the built tools and a restore
// machine, and drive the orla-machine plug and unplug commands. The last test shows that a program
// holding a ScopedMachine sees those changes without restarting. Each machine is given --wim-mb 1,
// and where the stick size matters, --stick-mb kStickMb.
constexpr long long kStickMb = 40;

// One partition reduced to what the tests compare, with the size in whole MiB.
struct PartitionFacts {
    std::uint8_t type;
    bool active;
    long long sizeMb;
};

// The partition table of [disk.n]'s image as the partitioning tool reads it back.
std::vector<PartitionFacts> ReadTable(const TestMachine& machine, int disk) {
    // The disk's image path comes from the image key of its disk.n section and is taken relative
    // to the machine folder. A missing key yields an empty name.
    const IniFile ini = MachineIni(machine);
    std::ifstream in(machine.folder() / ini.GetOr("disk." + std::to_string(disk), "image", ""),
                     std::ios::binary);
    BootSector mbr{};
    // Only the first sector is read. Partitions parses the MBR entries out of it.
    in.read(reinterpret_cast<char*>(mbr.data()), static_cast<std::streamsize>(mbr.size()));
    std::vector<PartitionFacts> facts;
    for (const PartitionEntry& entry : Partitions(mbr)) {
        // Every partition must start on a whole MiB boundary; otherwise the division in the next
        // line would hide a remainder.
        EXPECT_EQ(entry.start % kSectorsPerMiB, 0u) << "partitions start on a whole MiB";
        // The size is truncated to whole MiB. For example, the OS partition compares as 65536.
        facts.push_back({entry.type, entry.status == kActive, entry.sectors / kSectorsPerMiB});
    }
    return facts;
}

// Both tables must be the same length and agree field by field in order. An empty table equals
// only another empty table.
bool SameTable(const std::vector<PartitionFacts>& a, const std::vector<PartitionFacts>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].active != b[i].active || a[i].sizeMb != b[i].sizeMb) return false;
    return true;
}

// Returns false both when the file cannot be opened and when the path is missing from image 1.
bool ImageHas(const fs::path& wimFile, const char* path) {
    WIMStruct* wim = nullptr;
    if (wimlib_open_wim(wimFile.c_str(), 0, &wim) != 0) return false;
    // With flags 0, only the entry at the path itself is visited. The callback returns 0 so
    // iteration never stops early, and a nonzero result means the path was not found.
    const bool found = wimlib_iterate_dir_tree(
                           wim, 1, path, 0, [](const wimlib_dir_entry*, void*) { return 0; }, nullptr) == 0;
    // The WIM is freed on the success path as well, before the result is returned.
    wimlib_free(wim);
    return found;
}

// Each option of the creator layout and what it must make; the partition tables are read back from the disk
// images, the stick's size as the programs query it.
TEST(CreatorMachine, OptionsAndWhatTheyMake) {
    // The sizes are in MiB: 65536 is 64 GiB, 20480 is 20 GiB and 1024 is 1 GiB.
    const PartitionFacts os{kTypeNtfs, true, 65536};
    const PartitionFacts data{kTypeNtfs, false, 20480};
    const PartitionFacts tools{kTypeNtfs, false, 1024};
    const PartitionFacts stick{kTypeFat32, false, kStickMb};
    struct Case {
        // These are the options for one case. The wim and stick sizes are appended later to every
        // case.
        std::vector<std::string> args;
        std::string toolsRoot;  // where SOURCES\boot.wim, BOOT\ and the boot manager lie
        char stickLetter;
        std::vector<PartitionFacts> internal;
        bool sysWow64;
        const char* bootManager;  // the file on the tools root, the other name absent
        // Paths are machine paths, resolved through HostPath.
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {{},
         "F:",
         'E',
         {os, data, tools},
         true,
         "bootmgr",
         {"D:\\PRELOAD\\BASE.WIM", "C:\\Temp"},
         {"D:\\PRELOAD\\BASE2.WIM", "D:\\SOURCES", "C:\\Program Files\\Kit\\Creator\\UserDefineLang.lalala"}},
        {{"--recovery-label", "Recovery", "--boot32", "--no-bootmgr"},
         "D:",
         'E',
         {os, data},
         false,
         "boo.mgr",
         {"D:\\PRELOAD\\BASE.WIM"},
         {}},
        {{"--card-reader"}, "F:", 'H', {os, data, tools}, true, "bootmgr", {}, {}},
        {{"--wim-parts", "3"},
         "F:",
         'E',
         {os, data, tools},
         true,
         "bootmgr",
         {"D:\\PRELOAD\\BASE.WIM", "D:\\PRELOAD\\BASE2.WIM", "D:\\PRELOAD\\BASE3.WIM"},
         {"D:\\PRELOAD\\BASE4.WIM"}},
        {{"--temp", "C:\\Users\\Orla User\\AppData\\Local\\Temp", "--user-define-lang"},
         "F:",
         'E',
         {os, data, tools},
         true,
         "bootmgr",
         {"C:\\Users\\Orla User\\AppData\\Local\\Temp",
          "C:\\Program Files\\Kit\\Creator\\UserDefineLang.lalala"},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The sizes go after the case's own options, so c.args[0] and c.args[1] still hold the
        // case's first option and its value.
        args.insert(args.end(), {"--wim-mb", "1", "--stick-mb", std::to_string(kStickMb)});
        TestMachine machine("creator", args);
        // Each case is named in failure messages by its first option, or "defaults" when it has
        // none.
        const std::string name = c.args.empty() ? "defaults" : c.args[0];
        const IniFile ini = MachineIni(machine);
        const std::string stickSection = std::string("drive.") + c.stickLetter;
        EXPECT_EQ(ini.GetOr(stickSection, "type", ""), "removable") << name;
        EXPECT_EQ(ini.GetOr(stickSection, "label", ""), "USB DISK") << name;
        EXPECT_EQ(ini.GetOr(stickSection, "fs", ""), "FAT32") << name;
        EXPECT_EQ(ini.GetOr(stickSection, "disk", ""), "1") << name;
        EXPECT_EQ(ini.GetOr(stickSection, "partition", ""), "1") << name;
        EXPECT_EQ(ini.GetOr("disk.1", "media", ""), "removable") << name;
        EXPECT_EQ(ini.GetOr("drive.C", "partition", ""), "1") << name;
        EXPECT_EQ(ini.GetOr("drive.D", "partition", ""), "2") << name;
        // Only the second case has no third partition. Its tools root is D:, and it has no F:
        // section.
        EXPECT_EQ(ini.HasSection("drive.F"), c.toolsRoot == "F:") << name;
        EXPECT_TRUE(SameTable(ReadTable(machine, 0), c.internal)) << name;
        EXPECT_TRUE(SameTable(ReadTable(machine, 1), {stick})) << name;
        // With --card-reader, the stick moves to H:, as the case table shows.
        if (c.stickLetter == 'H') {
            // The empty card-reader slot comes first and takes E:; it is on no disk.
            EXPECT_EQ(ini.GetOr("drive.E", "type", ""), "removable");
            EXPECT_EQ(ini.GetOr("drive.E", "media", ""), "0");
            EXPECT_FALSE(ini.Get("drive.E", "disk"));
        }
        for (const char* path : c.present)
            EXPECT_TRUE(fs::exists(HostPath(machine, path))) << name << ": " << path;
        for (const char* path : c.absent)
            EXPECT_FALSE(fs::exists(HostPath(machine, path))) << name << ": " << path;

        const fs::path bootWim = HostPath(machine, c.toolsRoot + "\\SOURCES\\boot.wim");
        // Only the --boot32 case expects no SysWOW64 folder in the image. Every case must have
        // cmd.exe, battery.inf and Temp.
        EXPECT_EQ(ImageHas(bootWim, "/Windows/SysWOW64"), c.sysWow64) << name;
        EXPECT_TRUE(ImageHas(bootWim, "/Windows/System32/cmd.exe")) << name;
        EXPECT_TRUE(ImageHas(bootWim, "/Windows/inf/battery.inf")) << name;
        EXPECT_TRUE(ImageHas(bootWim, "/Temp")) << name;
        EXPECT_TRUE(fs::exists(HostPath(machine, c.toolsRoot + "\\BOOT\\BCD"))) << name;
        // Exactly one of bootmgr and boo.mgr must exist on the tools root, depending on the case.
        const bool bootmgr = std::string(c.bootManager) == "bootmgr";
        EXPECT_EQ(fs::exists(HostPath(machine, c.toolsRoot + "\\bootmgr")), bootmgr) << name;
        EXPECT_EQ(fs::exists(HostPath(machine, c.toolsRoot + "\\boo.mgr")), !bootmgr) << name;

        const std::string temp = ini.GetOr("env", "Temp", "");
        // Temp defaults to C:\Temp unless the case begins with --temp, in which case the expected
        // folder is the option's value.
        EXPECT_EQ(temp, c.args.size() > 1 && c.args[0] == "--temp" ? c.args[1] : "C:\\Temp") << name;
        // While scoped lives, the platform calls below resolve drive letters against this
        // machine's folder.
        ScopedMachine scoped(machine.folder());
        EXPECT_TRUE(IsFolder(temp)) << name;
        if (bootmgr) {
            Result<unsigned> attributes = GetAttributes(c.toolsRoot + "\\bootmgr");
            ASSERT_TRUE(attributes) << name;
            // Both bits must be set, regardless of any other attributes.
            EXPECT_EQ(*attributes & (attrib::kHidden | attrib::kSystem), attrib::kHidden | attrib::kSystem);
        }
        Result<SpaceInfo> space = GetDiskFreeSpace(std::string(1, c.stickLetter) + ":\\");
        ASSERT_TRUE(space) << name;
        // The total must be exactly kStickMb MiB: 40 << 20 = 41943040 bytes.
        EXPECT_EQ(space->totalBytes, static_cast<std::uint64_t>(kStickMb) << 20) << name;
        // For example, the --card-reader case adds H:, while the D:-rooted case lacks F:.
        EXPECT_EQ(LogicalDrives(), c.stickLetter == 'H'  ? "CDEFGH"
                                   : c.toolsRoot == "F:" ? "CDEFG"
                                                         : "CDEG")
            << name;
    }
}

TEST(CreatorMachine, RecoveryDiscCarriesTheMediaDescription) {
    // The recovery disc is built on G:, with only two languages requested.
    TestMachine machine("creator", {"--recovery-disc", "--languages", "en-US,ja-JP", "--wim-mb", "1"});
    EXPECT_EQ(ReadFile(HostPath(machine, "G:\\PRELOAD\\MARK.MD5")), "Mavrel \r\n");
    EXPECT_EQ(ReadFile(HostPath(machine, "G:\\PRELOAD\\SSRD.DAT")), "[Preload]\r\nNumberOfDiscs=1\r\n");
    const std::string languages = ReadFile(HostPath(machine, "G:\\PRELOAD\\Lang.List"));
    // Requested languages are listed with four leading blanks. A language not requested, such as
    // de-DE, must be absent.
    EXPECT_NE(languages.find("    ja-JP\r\n"), std::string::npos) << languages;
    EXPECT_EQ(languages.find("de-DE"), std::string::npos) << languages;
    ScopedMachine scoped(machine.folder());
    // G: must report volume information while it holds the disc.
    EXPECT_TRUE(GetVolumeInformation("G:\\"));
    // The creator's start-up copy of the disc's mark works on it.
    ToolResult copied = machine.Run("cmd.exe /c XCOPY /Y/I/R G:\\PRELOAD\\MARK.MD5 %SystemDrive%\\");
    EXPECT_EQ(copied.exitCode, 0) << copied.out << copied.err;
    EXPECT_TRUE(fs::exists(machine.Drive('C') / "MARK.MD5"));
}

// The boot image applied as the imaging tool applies it with the stored UNIX modes: its command interpreter
// runs on the machine.
TEST(CreatorMachine, BootImageAppliedRunsItsTools) {
    TestMachine machine("creator", {"--wim-mb", "1"});
    // The image is extracted into C:\Temp\MOUNT on the machine, so cmd.exe can be run from a
    // machine path.
    const fs::path mount = machine.Drive('C') / "Temp" / "MOUNT";
    WIMStruct* wim = nullptr;
    ASSERT_EQ(wimlib_open_wim(HostPath(machine, "F:\\SOURCES\\boot.wim").c_str(), 0, &wim), 0);
    wimlib_wim_info info{};
    wimlib_get_wim_info(wim, &info);
    // Image 1 must be the bootable image.
    EXPECT_EQ(info.boot_index, 1u);
    // UNIX data restores the stored modes, so the extracted cmd.exe can be executed on the host.
    // ACLs are skipped.
    const int rc = wimlib_extract_image(wim, 1, mount.c_str(),
                                        WIMLIB_EXTRACT_FLAG_UNIX_DATA | WIMLIB_EXTRACT_FLAG_NO_ACLS);
    wimlib_free(wim);
    ASSERT_EQ(rc, 0);
    ToolResult ran = machine.Run("C:\\Temp\\MOUNT\\Windows\\System32\\cmd.exe /c ECHO applied");
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, "applied\r\n");
    // Every stand-in is one file on disk under each name, as the image stores it once.
    for (const char* tool : {"Image.exe", "attrib.exe", "EjectOdd.exe", "drvload.exe", "xcopy.exe"})
        EXPECT_TRUE(
            fs::equivalent(mount / "Windows" / "System32" / tool, mount / "Windows" / "System32" / "cmd.exe"))
            << tool;
}

TEST(CreatorMachine, ProgramFolderHoldsWhatTheBootImageGets) {
    TestMachine machine("creator", {"--wim-mb", "1"});
    // A restore machine is built only to compare the script texts against its E:\TOOL folder.
    TestMachine restore("restore", {"--wim-mb", "1"});
    const std::string folder = "C:\\Program Files\\Kit\\Creator";
    const fs::path wintools = BinDir() / "wintools";
    for (const char* tool :
         {"\\Redir.exe", "\\Restore\\Redir.exe", "\\Restore\\Image.exe", "\\Restore\\EjectOdd.exe",
          "\\Restore64\\Redir.exe", "\\Restore64\\Image.exe", "\\Restore64\\EjectOdd.exe"}) {
        const fs::path file = HostPath(machine, folder + tool);
        ASSERT_TRUE(fs::is_regular_file(file)) << tool;
        // Every tool must have the size of the single wintools binary.
        EXPECT_EQ(fs::file_size(file), fs::file_size(wintools)) << tool;
    }
    // The restore's tool scripts, the same texts the restore stick carries.
    for (const char* script :
         {"RmLetterZ.sp", "UPSIZE.INI", "RunTK2.cmd", "MRKORLACD.vbs", "RWINI.VBS", "MBRINST.VBS"})
        EXPECT_EQ(ReadFile(HostPath(machine, folder + "\\Script\\" + script)),
                  ReadFile(HostPath(restore, std::string("E:\\TOOL\\") + script)))
            << script;
    // The launch list names only Revald.exe under %SystemDrive%\Kola-Tool.
    EXPECT_EQ(ReadFile(HostPath(machine, folder + "\\UPDATE\\winpeshl.ini")),
              "[LaunchApps]\r\n%SystemDrive%\\Kola-Tool\\Revald.exe\r\n");
    // LANG is the creator's own Lang folder under another case: one folder, holding both wizards' files.
    EXPECT_TRUE(fs::is_directory(HostPath(machine, folder + "\\Lang")));
    // The Lang folder must have content only when the build produced a Lang folder of its own.
    if (fs::is_directory(BinDir() / "Lang")) {
        EXPECT_FALSE(fs::is_empty(HostPath(machine, folder + "\\Lang")));
    }
    const std::pair<const char*, const char*> built[] = {{"Mediant", "\\Mediant.exe"},
                                                         {"Revald", "\\Restore\\Revald.exe"},
                                                         {"Revald", "\\Restore64\\Revald.exe"}};
    for (const auto& [program, place] : built) {
        // Programs missing from the build are skipped. Those present must match the built binary's
        // size and have a resources folder beside them.
        if (!fs::exists(BinDir() / program)) continue;
        EXPECT_EQ(fs::file_size(HostPath(machine, folder + place)), fs::file_size(BinDir() / program))
            << place;
        EXPECT_TRUE(fs::is_directory(HostPath(machine, folder + place).parent_path() / "resources")) << place;
    }
}

// With --card-reader, the E: slot starts empty and H: holds the stick.
TEST(CreatorMachine, PlugAndUnplugChangeTheMediumOnce) {
    TestMachine machine("creator", {"--wim-mb", "1", "--card-reader"});
    const std::string m = machine.folder().string();
    struct Step {
        const char* command;
        const char* drive;
        int exitCode;
        const char* said;  // the event line, or the error
    } steps[] = {
        {"unplug", "H", 0, "orla-machine: medium removed from H:"},
        {"unplug", "h:", 2, "H: holds no medium"},
        {"plug", "H:", 0, "orla-machine: medium inserted in H:"},
        {"plug", "H", 2, "H: holds a medium already"},
        {"plug", "E", 0, "orla-machine: medium inserted in E:"},
        {"plug", "G", 0, "orla-machine: medium inserted in G:"},
        {"unplug", "G:", 0, "orla-machine: medium removed from G:"},
        {"plug", "C", 2, "C: is a fixed drive; only removable and optical drives take media"},
        {"unplug", "Q:", 2, "the machine has no drive Q:"},
        {"plug", "EE", 2, "\"EE\" is no drive letter such as E:"},
        {"plug", "", 2, "\"\" is no drive letter such as E:"},
    };
    std::string events;
    for (const Step& step : steps) {
        // The machine file is read before each step, so that a refused step can be shown to have
        // left it byte for byte unchanged.
        const std::string before = ReadFile(machine.folder() / "machine.ini");
        ToolResult result = RunBuilt("orla-machine", {step.command, m, step.drive});
        const std::string what = std::string(step.command) + " " + step.drive;
        EXPECT_EQ(result.exitCode, step.exitCode) << what;
        if (step.exitCode == 0) {
            events += std::string(step.said) + "\n";
            const std::string section =
                std::string("drive.") + static_cast<char>(std::toupper(step.drive[0]));
            EXPECT_EQ(MachineIni(machine).GetOr(section, "media", ""),
                      step.command == std::string("plug") ? "1" : "0")
                << what;
        } else {
            EXPECT_EQ(result.err, std::string("orla-machine: ") + step.said + "\n") << what;
            EXPECT_EQ(ReadFile(machine.folder() / "machine.ini"), before) << what;
        }
        // Events accumulates only the successful steps, one line each, and must equal the
        // machine's whole event log after every step.
        EXPECT_EQ(machine.Events(), events) << what;
    }
    // A plug command with no drive argument is refused with exit code 2.
    EXPECT_EQ(RunBuilt("orla-machine", {"plug", m}).exitCode, 2);
}

// A program that keeps running sees each change: the platform reads the machine file afresh for each query.
TEST(CreatorMachine, RunningProgramSeesTheMediumGoAndCome) {
    // Without --card-reader, the stick is on E: and G: starts empty.
    TestMachine machine("creator", {"--wim-mb", "1", "--stick-mb", std::to_string(kStickMb)});
    const std::string m = machine.folder().string();
    ScopedMachine scoped(machine.folder());
    // The stick answers before any change is made.
    ASSERT_TRUE(GetDiskFreeSpace("E:\\"));
    ASSERT_EQ(RunBuilt("orla-machine", {"unplug", m, "E"}).exitCode, 0);
    // Once unplugged, E: answers neither free-space nor volume queries, even though scoped was
    // created earlier.
    EXPECT_FALSE(GetDiskFreeSpace("E:\\"));
    EXPECT_FALSE(GetVolumeInformation("E:\\"));
    ASSERT_EQ(RunBuilt("orla-machine", {"plug", m, "E"}).exitCode, 0);
    Result<SpaceInfo> space = GetDiskFreeSpace("E:\\");
    ASSERT_TRUE(space);
    // Shifting the total right by 20 bits gives whole MiB, which must equal kStickMb.
    EXPECT_EQ(space->totalBytes >> 20, static_cast<std::uint64_t>(kStickMb));
    // G: holds no medium until it is plugged, and afterwards it answers volume queries.
    EXPECT_FALSE(GetVolumeInformation("G:\\"));
    ASSERT_EQ(RunBuilt("orla-machine", {"plug", m, "G"}).exitCode, 0);
    EXPECT_TRUE(GetVolumeInformation("G:\\"));
}

}  // namespace
}  // namespace orla::sim::test
