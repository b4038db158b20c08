// The restore and creator layouts of orla-machine: drives, key files, disks, firmware, battery, real WIMs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wimlib.h>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;
using orla::test::ReadFile;
using orla::test::RunBuilt;
using orla::test::ScopedMachine;
using orla::test::ToolResult;

// Runs the built orla-machine tool with "show" on the machine's folder and returns its standard
// output; a nonzero exit fails the test with the tool's error text, but the output is still
// returned so the caller's checks also run.
std::string Show(const TestMachine& machine) {
    ToolResult shown = RunBuilt("orla-machine", {"show", machine.folder().string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return shown.out;
}

// Each part only has to appear somewhere in the shown text, in any order; a miss reports that part
// followed by the whole text.
void ExpectShows(const std::string& shown, std::initializer_list<const char*> parts) {
    for (const char* part : parts) EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
}

// The zero defaults are what InspectWim returns for a file wimlib cannot open, so checks on images
// or bootIndex then fail rather than crash.
struct WimFacts {
    bool opened = false;
    std::uint32_t images = 0;
    std::uint32_t bootIndex = 0;
    bool hasSysWow64 = false;
};

WimFacts InspectWim(const fs::path& file) {
    WimFacts facts;
    WIMStruct* wim = nullptr;
    // On an open failure the facts stay at their defaults with opened false, and nothing is freed
    // because no WIM was handed back.
    if (wimlib_open_wim(file.c_str(), 0, &wim) != 0) return facts;
    facts.opened = true;
    wimlib_wim_info info{};
    wimlib_get_wim_info(wim, &info);
    facts.images = info.image_count;
    facts.bootIndex = info.boot_index;
    // The callback does nothing and returns 0, so the walk's result only says whether the path
    // exists in image 1; a missing folder makes wimlib return nonzero.
    facts.hasSysWow64 =
        wimlib_iterate_dir_tree(
            wim, 1, "/Windows/SysWOW64", 0, [](const wimlib_dir_entry*, void*) { return 0; }, nullptr) == 0;
    wimlib_free(wim);
    return facts;
}

// A WIM of sizeMb MiB content is a little larger than that, and far from twice it.
void ExpectWimSize(const fs::path& file, long long sizeMb) {
    // sizeMb << 20 is the content size in bytes and the upper bound allows 256 KiB more; for 2 MiB
    // the file must be from 2097152 up to, but not including, 2359296 bytes.
    const auto size = static_cast<long long>(fs::file_size(file));
    EXPECT_GE(size, sizeMb << 20) << file;
    EXPECT_LT(size, (sizeMb << 20) + (256 << 10)) << file;
}

// The type and length come from the first two header bytes; strings keeps the string set in order,
// so string number n is strings[n - 1].
struct SmbiosStructure {
    int type = 0;
    std::string formatted;  // the whole formatted area, header included
    std::vector<std::string> strings;
};

// Walks a structure table; fails the test when a structure runs past the end.
std::vector<SmbiosStructure> WalkSmbios(const std::string& table) {
    std::vector<SmbiosStructure> structures;
    size_t at = 0;
    // Each pass needs a full four-byte header; fewer bytes left ends the walk, and the check after
    // the loop then reports them.
    while (at + 4 <= table.size()) {
        SmbiosStructure s;
        s.type = static_cast<unsigned char>(table[at]);
        const size_t length = static_cast<unsigned char>(table[at + 1]);
        s.formatted = table.substr(at, length);
        // The string set ends at the first double zero after the formatted area; a structure with
        // no strings has it right at at + length, so end equals at + length and no string is
        // collected.
        size_t end = table.find(std::string("\0\0", 2), at + length);
        // A length below the four-byte header, or no terminator, stops the walk, leaving at short
        // of the table's end.
        if (length < 4 || end == std::string::npos) {
            ADD_FAILURE() << "structure at " << at << " runs past the end";
            break;
        }
        // Splits at + length .. end on zeros; for "ab\0\0" after the formatted area, "ab" is taken
        // and p then passes end, and zero-length pieces are never pushed.
        for (size_t p = at + length; p < end + 1;) {
            const size_t zero = table.find('\0', p);
            if (zero > p) s.strings.push_back(table.substr(p, zero - p));
            p = zero + 1;
        }
        at = end + 2;
        structures.push_back(s);
    }
    // This also fails after a break above, since at then points inside the table.
    EXPECT_EQ(at, table.size()) << "bytes after the last structure";
    return structures;
}

// A nullptr content checks only that the file exists; otherwise the bytes must match exactly, CRLF
// included, and ASSERT stops at the first missing file.
TEST(RestoreLayout, StickHoldsTheMediaFiles) {
    TestMachine machine("restore", {"--wim-mb", "2"});
    const std::pair<const char*, const char*> files[] = {
        {"E:\\PRELOAD\\MARK.MD5", "Mavrel \r\n"},
        {"E:\\PRELOAD\\Mode_RP.FLG", "FLAG \r\n"},
        {"E:\\PRELOAD\\SSRD.dat", nullptr},
        {"E:\\PRELOAD\\Lang.List", nullptr},
        {"E:\\PRELOAD\\BASE.WIM", nullptr},
        {"E:\\SOURCES\\BOOT.WIM", nullptr},
        {"E:\\BOOT\\BCD", nullptr},
        {"E:\\EFI\\Boot\\bootx64.efi", nullptr},
        {"E:\\bootmgr", nullptr},
        {"X:\\Windows\\inf\\battery.inf", nullptr},
        {"X:\\Windows\\System32\\drvload.exe", nullptr},
        {"E:\\PRELOAD\\UPSIZE.cmd", "SET UP_SIZE=58000\r\n"},
        {"E:\\TOOL\\UPSIZE.INI", "[UPSIZE]\r\n58000\r\n"},
        {"E:\\TOOL\\RmLetterZ.sp", "SELECT VOLUME=Z\r\nREMOVE LETTER=Z\r\nEXIT\r\n"},
        {"E:\\TOOL\\RunTK2.cmd", nullptr},
        {"E:\\TOOL\\MRKORLACD.vbs", nullptr},
        {"E:\\TOOL\\RWINI.VBS", nullptr},
        {"E:\\TOOL\\MBRINST.VBS", nullptr},
        {"E:\\TOOL\\Image.exe", nullptr},
    };
    for (const auto& [path, content] : files) {
        const fs::path host = HostPath(machine, path);
        ASSERT_TRUE(fs::is_regular_file(host)) << path;
        if (content) {
            EXPECT_EQ(ReadFile(host), content) << path;
        }
    }
    EXPECT_NE(ReadFile(HostPath(machine, "E:\\PRELOAD\\SSRD.dat")).find("NumberOfDiscs=1\r\n"),
              std::string::npos);
    const std::string languages = ReadFile(HostPath(machine, "E:\\PRELOAD\\Lang.List"));
    for (const char* part : {"The installed languages are", "de-DE", "en-US", "fr-FR", "ja-JP",
                             "The default system UI language is"})
        EXPECT_NE(languages.find(part), std::string::npos) << part;

    // The single image's file size tracks --wim-mb 2 within ExpectWimSize's margin.
    const WimFacts base = InspectWim(HostPath(machine, "E:\\PRELOAD\\BASE.WIM"));
    EXPECT_TRUE(base.opened);
    EXPECT_EQ(base.images, 1u);
    ExpectWimSize(HostPath(machine, "E:\\PRELOAD\\BASE.WIM"), 2);
    const WimFacts boot = InspectWim(HostPath(machine, "E:\\SOURCES\\BOOT.WIM"));
    EXPECT_EQ(boot.bootIndex, 1u);

    // GetOr falls back to "" here, so a missing key fails against any non-empty expectation.
    const IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.GetOr("drive.E", "type", ""), "removable");
    EXPECT_EQ(ini.GetOr("drive.E", "label", ""), "RECOVERY");
    EXPECT_EQ(ini.GetOr("drive.X", "type", ""), "ramdisk");
    ExpectShows(Show(machine), {"E:  removable", "label \"RECOVERY\"", "X:  ramdisk", "rotation 5400 rpm",
                                "manufacturer = Orla", "Battery: status 2 (on mains)"});
}

TEST(RestoreLayout, ModeChoosesTheOneFlagFile) {
    // Each mode is checked against all three flag names: only the flag named by the mode may
    // exist.
    for (const char* mode : {"RP", "SSRD", "UCRD"}) {
        TestMachine machine("restore", {"--mode", mode, "--wim-mb", "1"});
        for (const char* flag : {"RP", "SSRD", "UCRD"}) {
            const bool present =
                fs::exists(HostPath(machine, std::string("E:\\PRELOAD\\Mode_") + flag + ".FLG"));
            EXPECT_EQ(present, std::string(flag) == mode) << "mode " << mode << ", flag " << flag;
        }
    }
    // An unknown mode makes the constructor throw, so no machine is built.
    EXPECT_THROW(TestMachine("restore", {"--mode", "XX"}), std::runtime_error);
}

TEST(RestoreLayout, DisksBySwitches) {
    struct Disk {
        const char* media;
        const char* rotation;
        unsigned long long bytes;
    };
    // 3ull << 30 is the 3 GiB that --disk-gb 3 asks for and 300ull << 20 the 300 MiB stick;
    // rotation "1" marks the solid-state disk and "0" the stick.
    constexpr Disk kInternal{"fixed", "5400", 3ull << 30};
    constexpr Disk kSolidState{"fixed", "1", 3ull << 30};
    constexpr Disk kStick{"removable", "0", 300ull << 20};
    struct Case {
        std::vector<std::string> args;
        const char* systemDisk;
        std::vector<Disk> disks;
    } cases[] = {
        {{}, "0", {kInternal}},
        {{"--ssd", "--second-disk"}, "0", {kSolidState, kInternal}},
        // The firmware counts the stick first: the internal disk is disk 1.
        {{"--system-disk", "1", "--ssd"}, "1", {kStick, kSolidState}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Every case gets the same sizes and a 1 MiB WIM, so the expected byte counts hold for all
        // three.
        args.insert(args.end(), {"--disk-gb", "3", "--stick-mb", "300", "--wim-mb", "1"});
        TestMachine machine("restore", args);
        const IniFile ini = MachineIni(machine);
        EXPECT_EQ(ini.GetOr("system", "system_disk", ""), c.systemDisk);
        EXPECT_EQ(ini.HasSection("disk.2"), false);
        // Sections disk.0 and disk.1 must exist exactly when the case lists that many disks, and
        // disk.2 never.
        for (std::size_t n = 0; n < 2; ++n) {
            const std::string section = "disk." + std::to_string(n);
            ASSERT_EQ(ini.HasSection(section), n < c.disks.size()) << c.systemDisk << " " << n;
            if (n >= c.disks.size()) continue;
            EXPECT_EQ(ini.GetOr(section, "media", ""), c.disks[n].media) << n;
            EXPECT_EQ(ini.GetOr(section, "rotation", ""), c.disks[n].rotation) << n;
            const fs::path image = machine.folder() / ini.GetOr(section, "image", "");
            EXPECT_EQ(fs::file_size(image), c.disks[n].bytes);
            struct stat st {};
            ASSERT_EQ(stat(image.c_str(), &st), 0);
            // st_blocks counts 512-byte blocks, so under 64 means less than 32 KiB is allocated
            // for a file of at least 300 MiB.
            EXPECT_LT(st.st_blocks, 64) << "the image is sparse";
        }
    }
    // A system disk of 1 cannot go with a second internal disk, and index 2 is out of range;
    // bad[1] names the value in the failure message.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--system-disk", "1", "--second-disk"},
                                         std::vector<std::string>{"--system-disk", "2"}})
        EXPECT_THROW(TestMachine("restore", bad), std::runtime_error) << bad[1];
}

// The one --up-size-mb value appears in both files, each line ending in CRLF.
TEST(RestoreLayout, PartitionSizeGoesToBothSizeFiles) {
    TestMachine machine("restore", {"--up-size-mb", "1200", "--wim-mb", "1"});
    EXPECT_EQ(ReadFile(HostPath(machine, "E:\\PRELOAD\\UPSIZE.cmd")), "SET UP_SIZE=1200\r\n");
    EXPECT_EQ(ReadFile(HostPath(machine, "E:\\TOOL\\UPSIZE.INI")), "[UPSIZE]\r\n1200\r\n");
}

TEST(RestoreLayout, FirmwareTableCarriesTheIdentity) {
    TestMachine machine("restore", {"--model", "Brevik 15", "--sku", "BR15-77#XYZ", "--wim-mb", "1"});
    const IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.GetOr("firmware", "model", ""), "Brevik 15");
    EXPECT_EQ(ini.GetOr("firmware", "smbios_major", ""), "2");
    EXPECT_EQ(ini.GetOr("firmware", "smbios_minor", ""), "6");
    const std::vector<SmbiosStructure> table =
        WalkSmbios(ReadFile(machine.folder() / ini.GetOr("firmware", "smbios", "")));
    // Exactly three structures are expected: type 0 first, the system structure of type 1, and the
    // type 127 end-of-table marker last.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].type, 0);
    EXPECT_EQ(table[2].type, 127);
    const SmbiosStructure& system = table[1];
    EXPECT_EQ(system.type, 1);
    // At least 0x1A bytes are needed so that offset 0x19, the last one read, lies inside the
    // formatted area.
    ASSERT_GE(system.formatted.size(), 0x1Au);
    // The byte at offset is a 1-based string number; 0 or a number past the strings read gives
    // "(none)" rather than indexing out of range.
    auto stringAt = [&](size_t offset) {
        const size_t index = static_cast<unsigned char>(system.formatted[offset]);
        return index >= 1 && index <= system.strings.size() ? system.strings[index - 1]
                                                            : std::string("(none)");
    };
    // Offsets 0x04, 0x05 and 0x19 of an SMBIOS type 1 structure hold the manufacturer, product
    // name and SKU string numbers.
    EXPECT_EQ(stringAt(0x04), "Orla");
    EXPECT_EQ(stringAt(0x05), "Brevik 15");
    EXPECT_EQ(stringAt(0x19), "BR15-77#XYZ");
}

TEST(RestoreLayout, BatteryUnlessTold) {
    // By default the machine has a battery whose status is 2; --no-battery drops the whole
    // section, and show then prints "Battery: none".
    EXPECT_EQ(MachineIni(TestMachine("restore", {"--wim-mb", "1"})).GetOr("battery", "status", ""), "2");
    TestMachine desktop("restore", {"--no-battery", "--wim-mb", "1"});
    EXPECT_FALSE(MachineIni(desktop).HasSection("battery"));
    ExpectShows(Show(desktop), {"Battery: none"});
}

// The restore's start-up commands, as its runner starts them, work on the layout.
TEST(RestoreLayout, StartUpCommandsRun) {
    TestMachine machine("restore", {"--wim-mb", "1"});
    // Every command goes through Redir.exe into cmd.exe /c, written exactly as the restore's
    // runner writes it, the double space included.
    const std::string redir = "X:\\Windows\\System32\\Redir.exe X:\\Windows\\System32\\cmd.exe  /c ";
    EXPECT_EQ(machine.Run(redir + "DRVLOAD %SystemRoot%\\inf\\battery.inf").exitCode, 0);
    ToolResult copied = machine.Run(redir + "XCOPY /S/E/Y/I/R E:\\TOOL %SystemDrive%\\KOLA-TOOL");
    EXPECT_EQ(copied.exitCode, 0) << copied.out;
    EXPECT_TRUE(fs::exists(machine.Drive('X') / "KOLA-TOOL" / "Image.exe"));
    // The event log must hold only the drvload line, so XCOPY logs nothing there.
    EXPECT_EQ(machine.Events(), "drvload: loaded X:\\Windows\\inf\\battery.inf\n");
}

TEST(CreatorLayout, DrivesAndFiles) {
    TestMachine machine("creator", {"--stick-mb", "7600", "--wim-mb", "2"});
    const IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.GetOr("env", "SystemDrive", ""), "C:");
    EXPECT_EQ(ini.GetOr("env", "SystemRoot", ""), "C:\\Windows");
    EXPECT_EQ(ini.GetOr("env", "Temp", ""), "C:\\Temp");
    // The two keys are joined so that a single comparison checks the version as 6.0.
    EXPECT_EQ(ini.GetOr("system", "major", "") + "." + ini.GetOr("system", "minor", ""), "6.0");
    struct DriveCase {
        const char* section;
        const char* type;
        const char* label;
    } drives[] = {{"drive.C", "fixed", "OS"},
                  {"drive.D", "fixed", "RECOVERY_DATA"},
                  {"drive.E", "removable", "USB DISK"},
                  {"drive.F", "fixed", "RECOVERY_TOOL"},
                  {"drive.G", "cdrom", ""}};
    for (const DriveCase& d : drives) {
        EXPECT_EQ(ini.GetOr(d.section, "type", ""), d.type) << d.section;
        EXPECT_EQ(ini.GetOr(d.section, "label", ""), d.label) << d.section;
    }
    EXPECT_EQ(ini.GetOr("drive.E", "size_mb", ""), "7600");
    // A media value of 0 on the cdrom drive means no disc, which is why GetVolumeInformation on G:
    // fails below.
    EXPECT_EQ(ini.GetOr("drive.G", "media", ""), "0");
    EXPECT_TRUE(fs::exists(machine.Drive('C') / "Windows" / "System32" / "cmd.exe"));
    EXPECT_TRUE(fs::is_directory(machine.Drive('C') / "Temp"));
    EXPECT_TRUE(fs::is_empty(machine.Drive('E')));

    const WimFacts base = InspectWim(HostPath(machine, "D:\\PRELOAD\\BASE.WIM"));
    EXPECT_TRUE(base.opened);
    ExpectWimSize(HostPath(machine, "D:\\PRELOAD\\BASE.WIM"), 2);
    const WimFacts boot = InspectWim(HostPath(machine, "F:\\SOURCES\\boot.wim"));
    EXPECT_EQ(boot.bootIndex, 1u);
    // Without --boot32 the boot image has a Windows\SysWOW64 folder in image 1; the next test
    // shows --boot32 leaves it out.
    EXPECT_TRUE(boot.hasSysWow64);
    EXPECT_TRUE(fs::exists(HostPath(machine, "F:\\BOOT\\BCD")));

    ScopedMachine scoped(machine.folder());
    Result<unsigned> attributes = GetAttributes("F:\\bootmgr");
    ASSERT_TRUE(attributes);
    // Both bits must be set; other attribute bits are masked off and may take any value.
    EXPECT_EQ(*attributes & (attrib::kHidden | attrib::kSystem), attrib::kHidden | attrib::kSystem);
    EXPECT_FALSE(GetVolumeInformation("G:")) << "the optical drive holds no disc";
    Result<SpaceInfo> stick = GetDiskFreeSpace("E:");
    ASSERT_TRUE(stick);
    // Shifting by 20 turns bytes into MiB, which must equal the 7600 passed as --stick-mb.
    EXPECT_EQ(stick->totalBytes >> 20, 7600u);
    ExpectShows(Show(machine), {"C:  fixed", "D:  fixed      label \"RECOVERY_DATA\"", "E:  removable",
                                "F:  fixed      label \"RECOVERY_TOOL\"", "G:  cdrom      no medium",
                                "Battery: status 2 (on mains)", "smbios_minor = 6"});
}

TEST(CreatorLayout, OtherRecoveryLabelKeepsTheBootFilesOnIt) {
    // With a recovery label other than RECOVERY_DATA there is no drive F, and the boot files land
    // on D beside BASE.WIM.
    TestMachine machine("creator", {"--recovery-label", "Recovery", "--boot32", "--wim-mb", "1"});
    const IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.GetOr("drive.D", "label", ""), "Recovery");
    EXPECT_FALSE(ini.HasSection("drive.F"));
    for (const char* path :
         {"D:\\PRELOAD\\BASE.WIM", "D:\\SOURCES\\boot.wim", "D:\\BOOT\\BCD", "D:\\bootmgr"})
        EXPECT_TRUE(fs::exists(HostPath(machine, path))) << path;
    // --boot32 gives a boot image with no SysWOW64 folder.
    EXPECT_FALSE(InspectWim(HostPath(machine, "D:\\SOURCES\\boot.wim")).hasSysWow64);
}

}  // namespace
}  // namespace orla::sim::test
