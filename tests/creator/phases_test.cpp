// The creator's phase builders on a creator machine with the real stand-ins: the scripts they leave, the
// phase ends they post, the whole chain's result on the stick, the error flag, and the builders whose
// script cannot be written, which start nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CreatorMachine.h"
#include "creator/CreatorPhases.h"
#include "creator/CreatorScripts.h"
#include "wizardlib/OrlaMessages.h"

using namespace orla::test;
using namespace mediant;
using orla::Message;

namespace {

// Short names for the machine's program folder and Temp folder as Windows paths; the script, flag
// and command paths the cases expect are built from them, and both hold blanks.
constexpr const char* P = CreatorMachine::kProgramFolder;
constexpr const char* T = CreatorMachine::kTemp;

class CreatorPhaseTest : public ::testing::Test {
  protected:
    // Each case starts from a build that targets the stick on E:, takes its source from D: and its
    // tools from F:; a case may change one root before running a builder, as the boo.mgr case does
    // with toolsRoot.
    CreatorPhaseTest() { build.targetDrive = "E:", build.sourceRoot = "D:", build.toolsRoot = "F:"; }

    // Waits for the phase's end (a generous limit keeps a hang from stopping the run); the id it ended with.
    int WaitForEnd() const {
        // 3000 rounds of 10 ms give a phase about 30 seconds; each round rescans every recorded
        // message, and the first MSG_PHASE_DONE found yields its wParam as the phase id.
        for (int i = 0; i < 3000; ++i) {
            for (const Message& m : owner.Messages())
                if (m.id == MSG_PHASE_DONE) return static_cast<int>(m.wParam);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // On a timeout the case is marked failed and 0 comes back, which equals no phase id the
        // cases expect, so the caller's ASSERT_EQ stops that case too.
        ADD_FAILURE() << "no phase ended";
        return 0;
    }
    // The text of each MSG_LOG_TEXT in posting order; for a relayed phase the first is its command
    // line and the last names its phase.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Message& m : owner.Messages())
            if (m.id == MSG_LOG_TEXT) texts.push_back(m.text);
        return texts;
    }
    // Runs one builder to its end; the id it ended with.
    int Run(orla::Status (*start)(OrlaCmdManager&, const BuildSettings&)) {
        // Clearing first keeps an earlier builder's phase end from being read as this one's.
        owner.Clear();
        const orla::Status started = start(*commands, build);
        // A builder that cannot start is reported with its error message and counts as ending with
        // 0, without waiting for any phase end.
        EXPECT_TRUE(started) << started.error().message;
        return started ? WaitForEnd() : 0;
    }
    // Everything under the Temp folder, as relative host paths.
    std::vector<std::string> TempContents() const {
        std::vector<std::string> names;
        // machine.Host maps the Windows Temp path to its host folder; the names are made relative
        // and sorted so the comparison does not depend on directory iteration order.
        const std::filesystem::path temp = machine.Host(T);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp))
            names.push_back(std::filesystem::relative(entry.path(), temp).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    CreatorMachine machine;
    BuildSettings build;
    orla::MessageRecorder owner;
    // Held by unique_ptr so a case can reset it early and thereby wait for its workers, as the
    // case without scripts does before it checks the recorder.
    std::unique_ptr<OrlaCmdManager> commands =
        std::make_unique<OrlaCmdManager>(&owner, OrlaCmdManagerOptions{true, P});
};

using Builder = orla::Status (*)(OrlaCmdManager&, const BuildSettings&);

// The full path of a named script inside 01Script under Temp, e.g.
// "...\\Temp\\01Script\\FormatUFD.sp" for kFormatUfdName.
std::string Script(const char* name) { return ScriptPath(T, name); }

}  // namespace

// Runs the seven builders in chain order on one machine; each must end with its own phase id and
// leave a script equal byte for byte to its script builder's text, and the stick must then hold
// the boot files and flags.
TEST_F(CreatorPhaseTest, TheWholeChainMakesTheRecoveryStick) {
    WriteFile(machine.Drive('E') / "old.txt", "before the build\n");
    // The command holds a trailing blank; the phases with nullptr run through the shell, and the
    // loop expects them to log no text at all.
    struct Step {
        int phase;
        Builder start;
        const char* script;
        std::string bytes;
        const char* command;  // the first log text of a relayed phase; none for a shell phase
    } steps[] = {
        {5226, StartFormatUFD, kFormatUfdName, FormatUfdScript("E:"),
         "DISKPART /S \"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\\FormatUFD.sp\" "},
        {5232, StartPreImgEnv, kPreImgEnvName, PreImgEnvScript("F:", P),
         "\"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\\PreImgEnv.cmd\" "},
        {5229, StartRestoreBoot, kRestoreBootName, RestoreBootScript(P),
         "\"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\\RestoreBoot.cmd\" "},
        // The layout's boot image is a 64-bit one.
        {5233, StartUpdateBootImg, kUpdateBootImgName, UpdateBootImgScript(P, true, 0), nullptr},
        {5231, StartCaptureBoot, kCaptureBootName, CaptureBootScript(P),
         "\"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\\CaptureBoot.cmd\" "},
        {5234, StartFinshBootImg, kFinshBootImgName, FinshBootImgScript("F:", "E:", true), nullptr},
        {5230, StartMakeUserSel, kMakeUserSelName, MakeUserSelScript("D:", "F:", "E:", 1), nullptr},
    };
    for (const Step& step : steps) {
        // ASSERT stops the chain at the first phase that ends with another id, since each later
        // phase works on the files earlier ones left.
        ASSERT_EQ(Run(step.start), step.phase) << step.script;
        EXPECT_EQ(machine.File(Script(step.script)), step.bytes) << step.script;
        const std::vector<std::string> texts = Texts();
        if (step.command) {
            ASSERT_FALSE(texts.empty()) << step.script;
            EXPECT_EQ(texts.front(), step.command);
            // The last text of a relayed phase names it, e.g. "Vantor Phase 5226" after FormatUFD.
            EXPECT_EQ(texts.back(), "Vantor Phase " + std::to_string(step.phase));
        } else {
            EXPECT_TRUE(texts.empty()) << step.script << ": a shell phase relays nothing";
        }
        // RestoreBoot (5229) must have restored the boot image into MOUNT; its SysWOW64 folder is
        // what the 64-bit UpdateBootImg step below relies on.
        if (step.phase == 5229) {
            EXPECT_TRUE(std::filesystem::is_directory(machine.Host(T) / "MOUNT/Windows/SysWOW64"));
        }
        // A size of 0 comes out as UP_SIZE=58000 in UpSize.cmd, as the script texts expect;
        // reading it right at the phase end checks the timing.
        if (step.phase == 5233) {
            EXPECT_EQ(ReadFile(machine.Host(T) / "MOUNT/Kola-Tool/UpSize.cmd"), "SET UP_SIZE=58000 \r\n")
                << "the shell phase ends after its script";
        }
    }
    // No box was shown during the whole chain, and no script wrote the error flag in the program
    // folder.
    EXPECT_TRUE(machine.prompts->Texts().empty());
    EXPECT_FALSE(machine.File(std::string(P) + "\\01Error.FLG"));
    // PreImgEnv's boot_1.wim stays on C:, and FinshBootImg copies the captured BOOT.WIM from C: to
    // the stick unchanged.
    EXPECT_TRUE(machine.File("C:\\SOURCES\\boot_1.wim"));
    EXPECT_EQ(machine.File("E:\\SOURCES\\BOOT.WIM"), machine.File("C:\\SOURCES\\BOOT.WIM"));
    // The BCD comes from the tools root's BOOT folder, and bootmgr from F:, since the tools
    // partition holds one (the true argument).
    EXPECT_EQ(machine.File("E:\\BOOT\\BCD"), "boot configuration\r\n");
    EXPECT_EQ(machine.File("E:\\bootmgr"), machine.File("F:\\bootmgr"));
    // ECHO keeps the blank before the redirection and the one the line ends with.
    EXPECT_EQ(machine.File("E:\\PRELOAD\\Mode_RP.FLG"), "FLAG  \r\n");
    // SSD.FLG is written because source D: and tools F: differ; Mark.MD5 is written for every
    // kind.
    EXPECT_EQ(machine.File("E:\\PRELOAD\\SSD.FLG"), "SSD+HDD  \r\n");
    EXPECT_EQ(machine.File("E:\\PRELOAD\\Mark.MD5"), "Mavrel  \r\n");
    // Nothing is left beside the script folder: the work folder went with FinshBootImg.
    EXPECT_EQ(TempContents(),
              (std::vector<std::string>{"01Script", "01Script/CaptureBoot.cmd", "01Script/FinshBootImg.cmd",
                                        "01Script/FormatUFD.sp", "01Script/MakeUserSel.cmd",
                                        "01Script/PreImgEnv.cmd", "01Script/RestoreBoot.cmd",
                                        "01Script/UpdateBootImg.cmd"}));

    // The blank in the Temp folder's path split no path: nothing was made beside it.
    EXPECT_EQ(
        std::vector<std::filesystem::path>(std::filesystem::directory_iterator(machine.Drive('C') / "Users"),
                                           std::filesystem::directory_iterator()),
        std::vector<std::filesystem::path>{machine.Drive('C') / "Users/Orla User"});
    // RemoveScriptFolder deletes 01Script with all its scripts but keeps the Temp folder itself.
    ASSERT_TRUE(RemoveScriptFolder());
    EXPECT_TRUE(TempContents().empty());
    EXPECT_TRUE(std::filesystem::is_directory(machine.Host(T)));
}

// UpdateBootImg takes Restore64 when the mounted image has Windows\\SysWOW64 and Restore
// otherwise; MOUNT is rebuilt for each case so the 64-bit case's folder cannot reach the 32-bit
// one.
TEST_F(CreatorPhaseTest, TheBootImageTakesTheToolsOfItsWordSize) {
    struct Case {
        bool syswow64;
        const char* tools;
    } cases[] = {{true, "Restore64"}, {false, "Restore"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(machine.Host(T) / "MOUNT");
        std::filesystem::create_directories(machine.Host(T) / "MOUNT/Windows/System32");
        if (c.syswow64) std::filesystem::create_directories(machine.Host(T) / "MOUNT/Windows/SysWOW64");
        // The builder writes its script into 01Script, which no earlier phase has made in this
        // case.
        std::filesystem::create_directories(machine.Host(T) / "01Script");
        ASSERT_EQ(Run(StartUpdateBootImg), 5233) << c.tools;
        // The tools folder, LANG and UPDATE files of the program folder must all land in MOUNT, as
        // the script's four XCOPY lines direct.
        EXPECT_EQ(ReadFile(machine.Host(T) / "MOUNT/Kola-Tool/Revald.exe"),
                  std::string("restore tools of ") + c.tools + "\n");
        EXPECT_EQ(machine.File(std::string(T) + "\\MOUNT\\Kola-Tool\\LANG\\Mavrel_US.ini"), "[Texts]\n");
        EXPECT_EQ(ReadFile(machine.Host(T) / "MOUNT/Windows/System32/update.dll"), "update\n");
    }
}

TEST_F(CreatorPhaseTest, WithoutBootmgrTheStickGetsBooMgrUnderThatName) {
    CreatorMachine other({"--recovery-label", "RECOVERY"});  // the tools lie on D:
    // Without bootmgr but with boo.mgr on the tools root, the script is the variant with false,
    // which copies boo.mgr to the stick under the name bootmgr.
    std::filesystem::remove(other.Drive('D') / "bootmgr");
    WriteFile(other.Drive('D') / "boo.mgr", "boot manager, other name\n");
    std::filesystem::create_directories(other.Host(T) / "01Script");
    build.toolsRoot = "D:";
    ASSERT_EQ(Run(StartFinshBootImg), 5234);
    EXPECT_EQ(other.File(Script(kFinshBootImgName)), FinshBootImgScript("D:", "E:", false));
    EXPECT_EQ(other.File("E:\\bootmgr"), "boot manager, other name\n");
}

// A leftover 01Error.FLG makes relayed phases end with kScriptErrorPhase instead of their own id;
// once RemoveErrorFlag deletes it, CaptureBoot ends with 5231 again.
TEST_F(CreatorPhaseTest, AnErrorFlagEndsARelayedPhaseOnlyUntilABuildRemovesIt) {
    std::filesystem::create_directories(machine.Host(T) / "01Script");
    // The flag holds the line UpdateBootImg's script appends when one of its copies fails.
    WriteFile(machine.Host(P) / "01Error.FLG", "UpdateBootImg.cmd fail \r\n");
    struct Case {
        Builder start;
        int ends;
    } cases[] = {
        {StartCaptureBoot, kScriptErrorPhase},
        {StartFormatUFD, kScriptErrorPhase},
        // A shell phase does not look at the flag.
        {StartMakeUserSel, 5230},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.start), c.ends);

    ASSERT_TRUE(RemoveErrorFlag(*commands));
    EXPECT_FALSE(std::filesystem::exists(machine.Host(P) / "01Error.FLG"));
    EXPECT_EQ(Run(StartCaptureBoot), 5231);
    // Removing an absent flag succeeds, so the call can precede any build.
    EXPECT_TRUE(RemoveErrorFlag(*commands)) << "no flag is no failure";

    // A flag that cannot be removed is reported, naming it.
    std::filesystem::create_directories(machine.Host(P) / "01Error.FLG/inside");
    const orla::Status removed = RemoveErrorFlag(*commands);
    ASSERT_FALSE(removed);
    EXPECT_NE(removed.error().message.find("C:\\Program Files\\Kit\\Creator\\01Error.FLG"), std::string::npos)
        << removed.error().message;
}

// When a plain file occupies the 01Script name, every builder fails to write its script, returns
// an error, shows a box and posts nothing.
TEST_F(CreatorPhaseTest, ABuilderWithoutItsScriptStartsNothing) {
    // A script path stored by an earlier shell phase must not run again.
    ASSERT_EQ(Run(StartFormatUFD), 5226);
    ASSERT_EQ(Run(StartMakeUserSel), 5230);
    std::filesystem::remove_all(machine.Drive('E') / "PRELOAD");
    std::filesystem::remove_all(machine.Host(T) / "01Script");
    WriteFile(machine.Host(T) / "01Script", "a file where the folder belongs\n");
    // box is the expected box text before the script path; FormatUFD and MakeUserSel write
    // "Create" with a capital, the others do not, and the boxes are compared whole.
    struct Case {
        Builder start;
        const char* name;
        const char* box;
    } cases[] = {
        {StartFormatUFD, kFormatUfdName, "Fail to Create "},
        {StartPreImgEnv, kPreImgEnvName, "Fail to create "},
        {StartRestoreBoot, kRestoreBootName, "Fail to create "},
        {StartUpdateBootImg, kUpdateBootImgName, "Fail to create "},
        {StartCaptureBoot, kCaptureBootName, "Fail to create "},
        {StartFinshBootImg, kFinshBootImgName, "Fail to create "},
        {StartMakeUserSel, kMakeUserSelName, "Fail to Create "},
    };
    std::vector<std::string> boxes;
    for (const Case& c : cases) {
        owner.Clear();
        const orla::Status started = c.start(*commands, build);
        ASSERT_FALSE(started) << c.name;
        // rfind at position 0 checks that the message starts with "Cannot write <script path>: ",
        // leaving the reason after the colon free.
        EXPECT_EQ(started.error().message.rfind("Cannot write " + Script(c.name) + ": ", 0), 0u)
            << started.error().message;
        boxes.push_back(c.box + Script(c.name));
    }
    commands.reset();  // waits for any worker, so whatever was started has posted
    // Not even a phase end was posted, and the boxes appear in the order the builders ran.
    EXPECT_TRUE(owner.Messages().empty());
    EXPECT_EQ(machine.prompts->Texts(), boxes);
    EXPECT_FALSE(std::filesystem::exists(machine.Drive('E') / "PRELOAD"));
    EXPECT_EQ(ReadFile(machine.Host(T) / "01Script"), "a file where the folder belongs\n");
}

// MakeImageCopy copies every image in the source's PRELOAD folder to the stick, keeping each
// name's case, and posts MSG_COPY_DONE last; RunEjectSource then runs EjectOdd.exe with the source
// drive.
TEST_F(CreatorPhaseTest, TheImagesAreCopiedToTheStickAndTheEjectToolGetsTheDrive) {
    WriteFile(machine.Drive('D') / "PRELOAD/BASE2.WIM", "second part\n");
    const std::unique_ptr<OrlaFileCopier> copy = MakeImageCopy(owner, build);
    copy->Run();
    EXPECT_EQ(machine.File("E:\\Preload\\Base.wim"), machine.File("D:\\Preload\\Base.wim"));
    EXPECT_EQ(machine.File("E:\\Preload\\BASE2.WIM"), "second part\n");
    ASSERT_FALSE(owner.Messages().empty());
    EXPECT_EQ(owner.Messages().back().id, MSG_COPY_DONE);

    // Started directly from the program folder, whose unquoted path holds blanks.
    const std::filesystem::path calls = machine.Machine().folder().parent_path() / "eject.txt";
    WriteScriptProgram(machine.Drive('C') / "Program Files/Kit/Creator/Restore/EjectOdd.exe",
                       "printf '%s\\n' \"$*\" >> '" + calls.string() + "'\n");
    OrlaCmdManager eject(&owner, OrlaCmdManagerOptions{true, "C:\\Program Files\\Kit\\Creator"});
    owner.Clear();
    RunEjectSource(eject, "G:");
    EXPECT_EQ(ReadFile(calls), "/driver G:\n");
    const std::vector<std::string> texts = Texts();
    ASSERT_FALSE(texts.empty());
    // The logged command is the unquoted tool path followed by its parameters, and the eject phase
    // reports as 5221.
    EXPECT_EQ(texts.front(), "C:\\Program Files\\Kit\\Creator\\Restore\\EjectOdd.exe /driver G:");
    EXPECT_EQ(texts.back(), "Vantor Phase 5221");
}
