// The media creator end to end: Mediant on creator machines made by orla-machine, driven by its autopilot,
// the real stand-in tools doing the work; then a second machine booted from the stick it wrote, restored
// by the Revald inside that stick's boot image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "platform/Drives.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using namespace orla::e2e;
using orla::test::TestMachine;
using orla::test::ToolResult;

constexpr const char* kMediant = "\"C:\\Program Files\\Kit\\Creator\\Mediant.exe\"";

// The pieces of an autopilot script: to the media selection page, the format question, the end.
constexpr const char* kToSelection = "page 5002\nclick next\npage 5003\n";
constexpr const char* kFormat = "click next\nanswer yes\n";
constexpr const char* kToDone = "timeout 300\npage 5014\ntimeout 30\nscreenshot C:\\Shots\\done.png\nclick cancel\n";

std::vector<std::string> CreatorArgs(std::vector<std::string> args) {
    args.insert(args.end(), {"--wim-mb", "1"});
    return args;
}

class CreatorRun {
  public:
    explicit CreatorRun(std::vector<std::string> args) : machine_("creator", CreatorArgs(std::move(args))) {}

    const TestMachine& Machine() const { return machine_; }
    ToolResult Run(const std::string& pilot) const { return RunWizard(machine_, kMediant, pilot); }
    std::optional<std::string> File(const std::string& windowsPath) const { return MachineFile(machine_, windowsPath); }
    unsigned Attributes(const std::string& windowsPath) const {
        orla::test::ScopedMachine scoped(machine_.folder());
        orla::Result<unsigned> attributes = orla::GetAttributes(windowsPath);
        return attributes ? *attributes : ~0u;
    }
    orla::VolumeInfo Volume(const std::string& root) const {
        orla::test::ScopedMachine scoped(machine_.folder());
        orla::Result<orla::VolumeInfo> info = orla::GetVolumeInformation(root);
        return info ? *info : orla::VolumeInfo{"(no volume)", "(no volume)"};
    }
    std::string Log() const { return File("C:\\SSRD.Log").value_or(""); }

  private:
    TestMachine machine_;
};

// What every finished stick holds, whatever the machine's variant. The flags are written by ECHO with a
// blank before the redirection and one after the file name, and the interpreter keeps both.
void ExpectFinishedStick(const CreatorRun& run) {
    const orla::VolumeInfo volume = run.Volume("E:");
    EXPECT_EQ(volume.fileSystem, "NTFS");
    EXPECT_EQ(volume.label, "");
    const std::vector<Partition> stick = PartitionTable(DiskSector(run.Machine(), 1, 0));
    ASSERT_EQ(stick.size(), 1u);
    EXPECT_EQ(stick[0].status, 0x80) << "the stick's partition is active";

    const fs::path bootWim = run.Machine().Drive('E') / "SOURCES/BOOT.WIM";
    const std::vector<std::string> files = WimFiles(bootWim);
    for (const char* inside : {"Kola-Tool/Revald.exe", "Kola-Tool/Redir.exe", "Kola-Tool/Image.exe",
                               "Kola-Tool/RmLetterZ.sp", "Kola-Tool/UPSIZE.INI", "Windows/System32/cmd.exe"})
        EXPECT_NE(std::find(files.begin(), files.end(), inside), files.end()) << inside;
    EXPECT_EQ(WimFile(bootWim, "Kola-Tool/UpSize.cmd"), "SET UP_SIZE=58000 \r\n");
    EXPECT_TRUE(run.File("E:\\BOOT\\BCD"));
    EXPECT_EQ(run.Attributes("E:\\bootmgr"), 0u) << "bootmgr neither hidden nor system";

    EXPECT_EQ(run.File("E:\\PRELOAD\\Mode_RP.FLG"), "FLAG  \r\n");
    EXPECT_EQ(run.File("E:\\PRELOAD\\Mark.MD5"), "Mavrel  \r\n");
    EXPECT_EQ(run.File("E:\\Preload\\BASE.WIM"), run.File("D:\\Preload\\Base.wim"));

    // The work folder and the script folder are gone, the system drive keeps both boot images.
    EXPECT_FALSE(run.File("C:\\Temp\\01Script\\FormatUFD.sp"));
    EXPECT_TRUE(run.File("C:\\SOURCES\\boot_1.wim"));
    EXPECT_EQ(run.File("C:\\SOURCES\\BOOT.WIM"), run.File("E:\\SOURCES\\BOOT.WIM"));
    EXPECT_EQ(PhaseLines(run.Log()), (std::vector<int>{5226, 5232, 5229, 5231}));
}

}  // namespace

// The kit's whole story: a stick built from the recovery partition with the tools on a partition of their
// own, then a machine booted from it and restored by the Revald the stick carries.
TEST(CreatorEndToEnd, BuildsAStickThatRestoresAMachine) {
    CreatorRun run({});
    const ToolResult result = run.Run(std::string(kToSelection) + kFormat + kToDone);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ExpectFinishedStick(run);
    EXPECT_EQ(run.File("E:\\PRELOAD\\SSD.FLG"), "SSD+HDD  \r\n");
    const std::vector<std::string> power = EventLines(run.Machine(), "Mediant");
    EXPECT_EQ(power, (std::vector<std::string>{"Mediant: system kept awake", "Mediant: system may sleep again"}));

    TestMachine restored("restore", {"--from-stick", run.Machine().folder().string(), "E", "--disk-gb", "64"});
    ASSERT_TRUE(MachineFile(restored, "X:\\Kola-Tool\\Revald.exe"));
    const ToolResult restore = RunWizard(restored, "X:\\KOLA-TOOL\\Revald.exe",
                                         "page 5001\nclick next\npage 5002\nclick 1015\nclick next\n"
                                         "timeout 120\npage 5008\nclick cancel\n");
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    ExpectHoldsImage(restored.Drive('E') / "PRELOAD/BASE.WIM", restored.Drive('Z'));
}

// Variants of the machine and what they change on the stick.
TEST(CreatorEndToEnd, MachineVariants) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> ssdFlag;
        const char* bootmgrFrom;    // the tools root's file the stick's bootmgr equals
        const char* toolsFolder;    // the creator's folder that went into Kola-Tool
    } cases[] = {
        {"tools and data on one partition", {"--recovery-label", "RECOVERY"}, std::nullopt, "D:\\bootmgr",
         "Restore64"},
        {"no bootmgr", {"--no-bootmgr"}, "SSD+HDD  \r\n", "F:\\boo.mgr", "Restore64"},
        {"32-bit boot image", {"--boot32"}, "SSD+HDD  \r\n", "F:\\bootmgr", "Restore"},
    };
    for (const Case& c : cases) {
        CreatorRun run(c.args);
        const ToolResult result = run.Run(std::string(kToSelection) + kFormat + kToDone);
        ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        ExpectFinishedStick(run);
        EXPECT_EQ(run.File("E:\\PRELOAD\\SSD.FLG"), c.ssdFlag) << c.name;
        EXPECT_EQ(run.File("E:\\bootmgr"), run.File(c.bootmgrFrom)) << c.name;
        const std::string marker = std::string("C:\\Program Files\\Kit\\Creator\\") + c.toolsFolder + "\\Tools.txt";
        EXPECT_EQ(WimFile(run.Machine().Drive('E') / "SOURCES/BOOT.WIM", "Kola-Tool/Tools.txt"), run.File(marker))
            << c.name;
    }
}

// An XCOPY inside the boot image update that finds nothing to copy: the error flag is written, the capture
// still runs, then the build stops with "Error Script Command!" and the user leaves by Cancel.
TEST(CreatorEndToEnd, ScriptErrorStopsTheBuildAndTheUserCanLeave) {
    CreatorRun run({});
    fs::remove_all(run.Machine().folder() / "drives/C/Program Files/Kit/Creator/Restore64");
    fs::create_directories(run.Machine().folder() / "drives/C/Program Files/Kit/Creator/Restore64");
    const ToolResult result = run.Run(std::string(kToSelection) + kFormat +
                                      "timeout 300\nanswer ok\npage 5011\nclick cancel\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Error Script Command!"), std::string::npos) << result.out;
    EXPECT_EQ(run.File("C:\\Program Files\\Kit\\Creator\\01Error.FLG"), "UpdateBootImg.cmd fail  \r\n");
    EXPECT_EQ(PhaseLines(run.Log()), (std::vector<int>{5226, 5232, 5229, 5231}));
    EXPECT_FALSE(run.File("E:\\PRELOAD\\Mark.MD5")) << "no phase after the capture";
}

// The checks on Next of the media selection page, each seen by the person as a box or the format question.
TEST(CreatorEndToEnd, StickSizeChecks) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        long long requiredMb;  // 0: the machine's own image; else a further BASE part makes the sum this
        bool accepted;
    } cases[] = {
        {"7600 MB", {"--stick-mb", "7600"}, 0, true},
        {"7599 MB", {"--stick-mb", "7599"}, 0, false},
        {"required + 500 reached", {"--stick-mb", "7800"}, 7300, true},
        {"required + 500 missed", {"--stick-mb", "7799"}, 7300, false},
        {"required + 500 below 7600", {"--stick-mb", "7599"}, 7000, false},
    };
    for (const Case& c : cases) {
        CreatorRun run(c.args);
        if (c.requiredMb) {
            // The sum of the parts in whole MB decides; the part is sparse, the check reads sizes only.
            const fs::path base = run.Machine().Drive('D') / "PRELOAD/BASE.WIM";
            const fs::path part = run.Machine().Drive('D') / "PRELOAD/BASE2.WIM";
            orla::test::WriteFile(part, "");
            fs::resize_file(part, (static_cast<std::uintmax_t>(c.requiredMb) << 20) - fs::file_size(base));
        }
        // Boxes answered by the default are named on standard error: the refusal (OK) or the format
        // question (answered No).
        const ToolResult result = run.Run(std::string("default no\n") + kToSelection + "click next\nclick cancel\n");
        ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        const bool refused = result.err.find("does not have enough space") != std::string::npos;
        EXPECT_NE(refused, result.err.find("Do you want to format drive E:?") != std::string::npos) << c.name;
        EXPECT_EQ(refused, !c.accepted) << c.name << "\n" << result.err;
        EXPECT_TRUE(EventLines(run.Machine(), "diskpart").empty()) << c.name;
    }
}

// An empty card-reader slot comes first in the list and is preselected: Next refuses it until the person
// picks the stick.
TEST(CreatorEndToEnd, EmptyCardReaderSlotListedFirst) {
    CreatorRun run({"--card-reader"});
    // Boxes answered by the default are named on standard error.
    const ToolResult result = run.Run(std::string("default no\n") + kToSelection +
                                      "click next\nchoose 1064 H:\nclick next\nclick cancel\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::size_t refused = result.err.find("does not have enough space");
    const std::size_t question = result.err.find("Do you want to format drive H:?");
    ASSERT_NE(refused, std::string::npos) << result.err;
    ASSERT_NE(question, std::string::npos) << result.err;
    EXPECT_GT(question, refused) << result.err;
}

// Windows 7 (6.1) is refused before anything runs; the sleep setting was never changed.
TEST(CreatorEndToEnd, LaterSystemVersionIsRefused) {
    CreatorRun run({});
    run.Machine().Set("system.minor=1");
    const ToolResult result = run.Run("page 5002\nclick cancel\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE((result.out + result.err).find("This application only can be run on Windows Vista"), std::string::npos);
    EXPECT_TRUE(EventLines(run.Machine(), "xcopy").empty());
    EXPECT_TRUE(EventLines(run.Machine(), "Mediant").size() <= 1u) << "at most the harmless restore at exit";
}

// Cancel on the welcome page runs the eject tool before any source was looked up, with an empty drive root
// (what the real tool does with that is the stand-in tests' matter; here a recorder takes its place).
TEST(CreatorEndToEnd, CancelOnWelcomePageRunsTheEjectToolWithAnEmptyRoot) {
    CreatorRun run({"--recovery-disc"});
    orla::test::WriteScriptProgram(run.Machine().Drive('C') / "Program Files/Kit/Creator/Restore/EjectOdd.exe",
                                   "printf '%s' \"$ORLA_CMDLINE\" > \"$ORLA_MACHINE/eject-cmdline\"\n");
    // The disc lists several languages, so the language page comes first.
    const ToolResult result = run.Run("page 5000\nlanguage 0\nclick next\npage 5002\nclick cancel\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(orla::test::ReadFile(run.Machine().folder() / "eject-cmdline"),
              "C:\\Program Files\\Kit\\Creator\\Restore\\EjectOdd.exe  /driver");
}
