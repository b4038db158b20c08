// The restore program end to end: Revald on machines made by orla-machine, driven by its autopilot as a
// person would drive it, with the real stand-in tools doing the disk work. Each test looks at what a person
// would: the partition tables in the disk images, the boot-sector copies, the restored files, the flags
// and the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace {

using namespace orla::e2e;
using orla::test::TestMachine;
using orla::test::ToolResult;

constexpr std::uint32_t kMiB = 2048;  // sectors
constexpr std::uint32_t kSystemMb = 200;
constexpr std::uint32_t kSdvMb = 400;

// The system partition the restore makes on a cleaned disk, and the SDV partition after it.
const Partition kSystem{0x80, 0x07, kMiB, kSystemMb * kMiB};
const Partition kSystemInactive{0x00, 0x07, kMiB, kSystemMb * kMiB};
const Partition kSdv{0x80, 0x0C, kMiB + kSystemMb * kMiB, kSdvMb * kMiB};

// The pieces of an autopilot script.
constexpr const char* kChooseLanguage = "page 5000\nlanguage 1\nclick next\n";
constexpr const char* kToConfirm = "page 5001\nclick next\npage 5002\n";
constexpr const char* kYes = "click 1015\nclick next\n";
constexpr const char* kToComplete = "timeout 120\npage 5008\ntimeout 30\nscreenshot X:\\Shots\\complete.png\n"
                                    "click cancel\n";

class RestoreRun {
  public:
    explicit RestoreRun(std::vector<std::string> args) : machine_("restore", WithSmallDisks(std::move(args))) {}

    const TestMachine& Machine() const { return machine_; }
    ToolResult Run(const std::string& pilot) { return RunWizard(machine_, "X:\\KOLA-TOOL\\Revald.exe", pilot); }
    std::optional<std::string> File(const std::string& windowsPath) const { return MachineFile(machine_, windowsPath); }
    std::string Sector(int disk, int n) const { return DiskSector(machine_, disk, n); }
    std::vector<std::string> Events(const std::string& tool) const { return EventLines(machine_, tool); }

  private:
    static std::vector<std::string> WithSmallDisks(std::vector<std::string> args) {
        args.insert(args.end(), {"--disk-gb", "2", "--wim-mb", "1", "--up-size-mb", std::to_string(kSystemMb)});
        return args;
    }

    TestMachine machine_;
};

}  // namespace

// SSRD media, several languages, service mode: the system partition and the SDV partition, the boot-sector
// copies that hide the SDV partition again at the end, the restored files, the flags and the moved log.
TEST(RestoreEndToEnd, SsrdMediaInServiceMode) {
    RestoreRun run({"--mode", "SSRD"});
    const ToolResult result =
        run.Run(std::string(kChooseLanguage) + "page 5001\nchord service\nclick next\npage 5002\n" + kYes +
                kToComplete);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Sector 2 kept the table with the system partition, sector 1 the one with the SDV partition too, and
    // sector 2 came back over sector 0.
    EXPECT_EQ(PartitionTable(run.Sector(0, 0)), std::vector<Partition>{kSystem});
    EXPECT_EQ(run.Sector(0, 2), run.Sector(0, 0));
    EXPECT_EQ(PartitionTable(run.Sector(0, 1)), (std::vector<Partition>{kSystemInactive, kSdv}));

    ExpectHoldsImage(run.Machine().Drive('E') / "PRELOAD/BASE.WIM", run.Machine().Drive('Z'));
    EXPECT_EQ(run.File("Z:\\System Recovery\\Preload\\BASE.WIM"), run.File("E:\\PRELOAD\\BASE.WIM"));

    const std::pair<const char*, std::optional<std::string>> files[] = {
        {"Z:\\SYSTEM.SAV\\UTIL\\SSRD.FLG", "SSRD"},
        {"Z:\\SYSTEM.SAV\\Flags\\SSRD_SERV.FLG", "SSRD_SERV"},
        {"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG", std::nullopt},
        {"Z:\\SYSTEM.SAV\\Util\\SSD.FLG", std::nullopt},
        {"Z:\\SYSTEM.SAV\\UTIL\\RP.FLG", std::nullopt},
        {"Z:\\SYSTEM.SAV\\bbv\\RunTK2.cmd", run.File("E:\\TOOL\\RunTK2.cmd")},
        {"Z:\\SYSTEM.SAV\\UTIL\\STUIA.FLG", "STUIA \r\n"},
        // The SDV partition took the first letter without a root: C:.
        {"C:\\SDV.FLG", "SDV partition\r\n"},
        {"C:\\BOOT\\BCD", run.File("E:\\BOOT\\BCD")},
        {"C:\\SOURCES\\BOOT.WIM", run.File("E:\\SOURCES\\BOOT.WIM")},
        {"C:\\bootmgr", run.File("E:\\bootmgr")},
        {"C:\\TOOL\\UPSIZE.INI", run.File("E:\\TOOL\\UPSIZE.INI")},
    };
    for (const auto& [path, content] : files) EXPECT_EQ(run.File(path), content) << path;

    // The log began on X:, went on on Z: and was moved into the restored system with every earlier entry.
    const std::optional<std::string> early = run.File("X:\\SSRD.Log");
    const std::optional<std::string> log = run.File("Z:\\System.sav\\Logs\\SSRD.log");
    ASSERT_TRUE(early && log);
    EXPECT_FALSE(run.File("Z:\\SSRD.log"));
    // Entries are stamped "[date time]"; the first one of the run heads both files.
    const std::string firstEntry = early->substr(0, early->find('[', 1));
    EXPECT_TRUE(log->starts_with(firstEntry)) << firstEntry;
    EXPECT_LT(log->find("(LangCode = "), log->find("Vantor Phase"));
    EXPECT_NE(log->find("Item 0 is selected. (Yes)"), std::string::npos);
    EXPECT_EQ(PhaseLines(*log), (std::vector<int>{5203, 5207, 5208, 5209, 5211, 5212, 5214, 5217}));
    EXPECT_NE(log->find("Image, 100%, Restore Processing"), std::string::npos);

    const std::optional<std::string> shot = run.File("X:\\Shots\\complete.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->substr(1, 3), "PNG");
}

// RP media with one language on a machine whose firmware counts the stick first: the system disk is
// disk 1, and the patch script's entries land. The partition size line of UPSIZE.cmd tries to run a second
// command; it is only echoed.
TEST(RestoreEndToEnd, RpMediaOnDiskOne) {
    RestoreRun run({"--mode", "RP", "--languages", "en-US", "--system-disk", "1"});
    orla::test::WriteFile(run.Machine().Drive('E') / "PRELOAD/UPSIZE.cmd",
                          "SET UP_SIZE=1 & DEL /S /Q X:\\KOLA-TOOL\\*\r\n");
    const ToolResult result = run.Run(std::string(kToConfirm) + kYes + kToComplete);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    EXPECT_EQ(PartitionTable(run.Sector(1, 0)), std::vector<Partition>{kSystem});
    EXPECT_TRUE(AllZero(run.Sector(1, 2))) << "RP media copies no boot sector";
    EXPECT_TRUE(AllZero(run.Sector(0, 0))) << "the stick's disk is not touched";
    EXPECT_TRUE(run.File("X:\\HD_SWAP.FLG"));
    ExpectHoldsImage(run.Machine().Drive('E') / "PRELOAD/BASE.WIM", run.Machine().Drive('Z'));

    const std::pair<const char*, std::optional<std::string>> files[] = {
        {"Z:\\SYSTEM.SAV\\UTIL\\SSRD.FLG", std::nullopt},
        {"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG", "SSRD_USER"},
        {"Z:\\SYSTEM.SAV\\UTIL\\MRKORLACD.vbs", run.File("E:\\TOOL\\MRKORLACD.vbs")},
        {"Z:\\SYSTEM.SAV\\UTIL\\PININST.INI",
         "[Runthese]\r\nnone=CScript C:\\SYSTEM.SAV\\UTIL\\MRKORLACD.VBS|DIS_W64FR\r\n"},
        {"Z:\\SYSTEM.SAV\\UTIL\\RP.FLG", "RP  \r\n"},
        {"Z:\\SYSTEM.SAV\\Flags\\RImage.flg", "DISABLE RP  \r\n"},
        {"Z:\\SYSTEM.SAV\\bbv\\RunTK2.cmd", run.File("E:\\TOOL\\RunTK2.cmd")},
        {"X:\\KOLA-TOOL\\Revald.exe", run.File("X:\\KOLA-TOOL\\Revald.exe")},
    };
    for (const auto& [path, content] : files) EXPECT_EQ(run.File(path), content) << path;
    EXPECT_TRUE(run.File("Z:\\SYSTEM.SAV\\Flags\\SSRD_EN.FLG") || run.File("Z:\\SYSTEM.SAV\\Flags\\SSRD_US.FLG"));

    const std::optional<std::string> log = run.File("Z:\\System.sav\\Logs\\SSRD.log");
    ASSERT_TRUE(log);
    EXPECT_EQ(PhaseLines(*log), (std::vector<int>{5203, 5207, 5208, 5209, 5217}));
    EXPECT_NE(log->find("UP_SIZE=1 & DEL /S /Q X:\\KOLA-TOOL\\*"), std::string::npos);
    EXPECT_NE(log->find("Has1stSSD=0, Has2ndHdd=0, IsHDDSwap=1"), std::string::npos);
}

// UCRD media on a solid-state system disk with a rotating second disk: the warning answered yes, both
// disks cleaned, the second given one data partition; the mode chords do not count on UCRD media.
TEST(RestoreEndToEnd, SecondDiskWarningAnsweredYes) {
    RestoreRun run({"--mode", "UCRD", "--ssd", "--second-disk", "--languages", "en-US"});
    const ToolResult result =
        run.Run(std::string(kToConfirm) + "chord service\n" + kYes + "answer yes\n" + kToComplete);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    EXPECT_EQ(PartitionTable(run.Sector(0, 0)), std::vector<Partition>{kSystem});
    const std::vector<Partition> second = PartitionTable(run.Sector(1, 0));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].type, 0x07);
    EXPECT_EQ(second[0].start, kMiB);
    EXPECT_EQ(run.File("Z:\\SYSTEM.SAV\\Util\\SSD.FLG"), "SSD+HDD");
    EXPECT_EQ(run.File("Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG"), "SSRD_USER");
    EXPECT_FALSE(run.File("Z:\\SYSTEM.SAV\\UTIL\\STUIA.FLG"));
    const std::vector<std::string> diskpart = run.Events("diskpart");
    ASSERT_GE(diskpart.size(), 2u);
    EXPECT_EQ(diskpart[0], "diskpart: disk 0 cleaned");
    EXPECT_EQ(diskpart[1], "diskpart: disk 1 cleaned");
}

// SSRD media on a solid-state disk alone, factory mode: no warning, the SSD flag, the factory flag, and
// Finish ends the wizard as a cancel.
TEST(RestoreEndToEnd, SsrdMediaInFactoryMode) {
    RestoreRun run({"--mode", "SSRD", "--ssd", "--languages", "en-US"});
    const ToolResult result = run.Run(std::string("page 5001\nchord factory\n") + kToConfirm + kYes + kToComplete);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(PartitionTable(run.Sector(0, 0)), std::vector<Partition>{kSystem});
    EXPECT_EQ(run.File("Z:\\SYSTEM.SAV\\Util\\SSD.FLG"), "SSD+HDD");
    EXPECT_EQ(run.File("Z:\\SYSTEM.SAV\\Flags\\SSRD_FACT.FLG"), "SSRD_FACT");
    EXPECT_FALSE(run.File("Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG"));
    const std::optional<std::string> log = run.File("X:\\SSRD.Log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("Switch to factory mode."), std::string::npos) << *log;
}

// The cases that must leave the disks as they were: the warning answered no, the contact page, media
// that fails the checks before anything is written.
TEST(RestoreEndToEnd, NothingIsWrittenUnlessTheUserGoesAhead) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* damage;  // a file of the stick replaced by garbage
        std::string pilot;
        const char* logged;
    } cases[] = {
        {"warning answered no", {"--ssd", "--second-disk"}, nullptr,
         std::string(kToConfirm) + kYes + "answer no\npage 5002\nclick cancel\n", "Item 0 is selected. (Yes)"},
        {"contact page", {}, nullptr, std::string(kToConfirm) + "click 1016\nclick next\npage 5003\nclick cancel\n",
         "Item 1 is selected. (No)"},
        {"damaged image", {}, "PRELOAD/BASE.WIM",
         std::string(kToConfirm) + kYes + "answer ok\npage 5002\nclick cancel\n", "BASE.WIM"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--languages", "en-US"});
        RestoreRun run(args);
        if (c.damage) orla::test::WriteFile(run.Machine().Drive('E') / c.damage, std::string(4096, 'x'));
        const ToolResult result = run.Run(c.pilot);
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        EXPECT_TRUE(run.Events("diskpart").empty()) << c.name;
        EXPECT_TRUE(run.Events("Image").empty()) << c.name;
        for (int disk = 0; disk < (c.args.empty() ? 1 : 2); ++disk)
            EXPECT_TRUE(AllZero(run.Sector(disk, 0))) << c.name << ", disk " << disk;
        EXPECT_FALSE(run.File("X:\\DiskClean.sp")) << c.name;
        const std::optional<std::string> log = run.File("X:\\SSRD.Log");
        ASSERT_TRUE(log) << c.name;
        EXPECT_NE(log->find(c.logged), std::string::npos) << c.name << ":\n" << *log;
        EXPECT_TRUE(PhaseLines(*log).empty()) << c.name;
    }
}
