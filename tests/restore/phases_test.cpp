// The phase builders on a machine: the scripts they leave, the commands they run, what a file that cannot
// be written does, the partition size echo that runs nothing else, and the disk detection.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RestoreMachine.h"
#include "restore/RestorePhases.h"
#include "wizardlib/OrlaMessages.h"

using namespace orla::test;
using namespace revald;
using orla::Message;

namespace {

// Runs each restore phase builder on a simulated restore machine and checks what it leaves behind:
// the script bytes on the kit drive, the command text posted to the recorder, the prompts shown
// when a file cannot be made, and the disk flags that detection returns. The fixture's
// OrlaCmdManager posts to a MessageRecorder, so every message can be read back afterwards. Texts
// polls that recorder until the phase's done message appears and then keeps only the log texts.
// Tests that run several phases on one fixture clear the recorder between them, so an earlier done
// message cannot end a later wait.
class PhaseTest : public ::testing::Test {
  protected:
    // Waits for the phase's end (a generous limit keeps a hang from stopping the run); the log texts posted.
    std::vector<std::string> Texts(int phase) const {
        // Polls at most 2000 times, 10 ms apart, so a phase that never ends fails after about 20
        // seconds instead of stalling the whole run.
        for (int i = 0; i < 2000 && !Ended(phase); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // EXPECT rather than ASSERT, so the caller can still check whatever texts arrived; the
        // streamed phase number names the case that timed out.
        EXPECT_TRUE(Ended(phase)) << phase;
        std::vector<std::string> texts;
        for (const Message& m : owner.Messages())
            if (m.id == MSG_LOG_TEXT) texts.push_back(m.text);
        return texts;
    }
    bool Ended(int phase) const {
        for (const Message& m : owner.Messages())
            if (m.id == MSG_PHASE_DONE && m.wParam == phase) return true;
        return false;
    }

    RestoreMachine machine;
    orla::MessageRecorder owner;
    // Members are built in declaration order, so owner already exists when commands takes its
    // address.
    OrlaCmdManager commands{&owner, OrlaCmdManagerOptions{false, "X:\\Kit"}};
};

}  // namespace

TEST_F(PhaseTest, DiskpartPhasesWriteTheirScriptsAndStartTheirCommands) {
    // The lambdas below become plain function pointers and cannot capture, so each repeats {1, 1,
    // 1} literally; those literals must stay equal to disks, or the expected script bytes will not
    // match.
    const DiskFlags disks{1, 1, 1};
    struct Case {
        int phase;
        void (*start)(OrlaCmdManager&);
        const char* script;
        std::string bytes;
        const char* command;
    } cases[] = {
        {5207,
         [](OrlaCmdManager& c) {
             StartCleanDisks(c, {1, 1, 1});
         },
         "X:\\DiskClean.sp", DiskCleanScript(disks), "Diskpart /S X:\\DiskClean.sp "},
        {5208, [](OrlaCmdManager& c) { StartFreeLetterZ(c); }, nullptr, "",
         "Diskpart /s %SystemDrive%\\KOLA-TOOL\\RmLetterZ.sp "},
        {5209,
         [](OrlaCmdManager& c) {
             StartCreateSystemPartition(c, {1, 1, 1});
         },
         "X:\\UpCreation.sp", UpCreationScript(disks, 200), "DISKPART /S \"X:\\UpCreation.sp\" "},
        {5211, [](OrlaCmdManager& c) { StartFreeSdvLetter(c, "D:"); }, "X:\\RmLetterSDV.sp",
         RmLetterSdvScript("D:"), "DISKPART /S \"X:\\RmLetterSDV.sp\" "},
        {5212, [](OrlaCmdManager& c) { StartCreateSdvPartition(c, "D:"); }, "X:\\SdvCreation.sp",
         SdvCreationScript("D:"), "DISKPART /S \"X:\\SdvCreation.sp\" "},
        {5217, [](OrlaCmdManager& c) { StartApplyImage(c); }, nullptr, "",
         "%SystemDrive%\\KOLA-TOOL\\Image.exe /restore \"Z:\\System Recovery\\Preload\\BASE.WIM\" Z:\\ Z:\\ "
         "/REF"},
    };
    for (const Case& c : cases) {
        // Clearing first keeps the previous case's done message from ending this wait early and
        // keeps its texts out of this case.
        owner.Clear();
        c.start(commands);
        const std::vector<std::string> texts = Texts(c.phase);
        ASSERT_FALSE(texts.empty()) << c.phase;
        // The first log text is the command line as posted, including its trailing space; the last
        // one is the phase's closing "Vantor Phase N".
        EXPECT_EQ(texts.front(), c.command) << c.phase;
        EXPECT_EQ(texts.back(), "Vantor Phase " + std::to_string(c.phase));
        if (c.script) {
            EXPECT_EQ(machine.File(c.script), c.bytes) << c.phase;
        }
    }
    // No case may raise a prompt.
    EXPECT_TRUE(machine.prompts->Texts().empty());
}

TEST_F(PhaseTest, WithoutUpSizeIniTheSystemPartitionTakes58000Mb) {
    // With UPSIZE.INI gone, the script must equal UpCreationScript with 58000 and default flags.
    std::filesystem::remove(machine.Drive('X') / "KOLA-TOOL/UPSIZE.INI");
    StartCreateSystemPartition(commands, {});
    // The call only waits for the phase to end, so the script is complete before it is read.
    Texts(5209);
    EXPECT_EQ(machine.File("X:\\UpCreation.sp"), UpCreationScript({}, 58000));
}

TEST_F(PhaseTest, AScriptThatCannotBeWrittenIsShownAndDiskpartStillRuns) {
    // A directory at the script path makes the write fail. The test then expects exactly one
    // prompt naming the path, with the Diskpart command still posted first.
    std::filesystem::create_directories(machine.Drive('X') / "DiskClean.sp");
    StartCleanDisks(commands, {});
    const std::vector<std::string> texts = Texts(5207);
    EXPECT_EQ(machine.prompts->Texts(), std::vector<std::string>{"Fail to Create X:\\DiskClean.sp"});
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Diskpart /S X:\\DiskClean.sp ");
}

TEST_F(PhaseTest, CopySdvDataLeavesTheFlagAndRunsItsCommandFileOrEndsAtOnceWithoutIt) {
    StartCopySdvData(commands, "E:", "Z:");
    std::vector<std::string> texts = Texts(5214);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "X:\\CopySdvData.cmd ");
    EXPECT_EQ(machine.File("Z:\\SDV.FLG"), "SDV partition\r\n");
    EXPECT_EQ(machine.File("X:\\CopySdvData.cmd"), CopySdvDataScript("E:", "Z:"));
    // BOOT\BCD matching between E: and Z: shows the command file really ran, not just that it was
    // written.
    EXPECT_EQ(machine.File("Z:\\BOOT\\BCD"), machine.File("E:\\BOOT\\BCD")) << "the command file ran";
    EXPECT_TRUE(machine.prompts->Texts().empty());

    owner.Clear();
    std::filesystem::remove(machine.Drive('X') / "CopySdvData.cmd");
    // A directory now sits where the command file goes, and Q: is used so the flag cannot be
    // created either. The phase must still post its done message, because Texts waits for it, but
    // no log text. Prompts list both failures, the flag first.
    std::filesystem::create_directories(machine.Drive('X') / "CopySdvData.cmd");
    StartCopySdvData(commands, "E:", "Q:");
    texts = Texts(5214);
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_EQ(machine.prompts->Texts(),
              (std::vector<std::string>{"Fail to create Q:\\SDV.FLG", "Fail to create X:\\CopySdvData.cmd"}));
}

TEST_F(PhaseTest, ThePartitionSizeIsEchoedOnlyWhenTheMediaNamesIt) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no UPSIZE.cmd
        std::vector<std::string> texts;
    } cases[] = {
        {"no file", std::nullopt, {}},
        {"no size line", "@ECHO OFF\r\nREM nothing\r\n", {}},
        {"size line",
         "@ECHO OFF\r\n  SET UP_SIZE=58000 \r\n",
         // The line feed after the carriage return ends an empty line of its own.
         {"ECHO UP_SIZE=58000 ", "UP_SIZE=58000\r\n", "\r\n", "Vantor Phase 5203"}},
    };
    // The case loop deletes UPSIZE.cmd first and collects all messages, not just log texts. So the
    // two cases without a size line expect nothing at all, not even a done message.
    for (const Case& c : cases) {
        owner.Clear();
        std::filesystem::remove(machine.Drive('E') / "PRELOAD/UPSIZE.cmd");
        if (c.file) WriteFile(machine.Drive('E') / "PRELOAD/UPSIZE.cmd", *c.file);
        RunEchoUpSize(commands, "E:");
        std::vector<std::string> texts;
        for (const Message& m : owner.Messages()) texts.push_back(m.text);
        EXPECT_EQ(texts, c.texts) << c.name;
    }
    std::filesystem::remove(machine.Drive('E') / "PRELOAD/UPSIZE.cmd");
    // A directory in place of UPSIZE.cmd makes the open fail, and the failure is shown as a prompt
    // naming the path.
    std::filesystem::create_directories(machine.Drive('E') / "PRELOAD/UPSIZE.cmd");
    RunEchoUpSize(commands, "E:");
    EXPECT_EQ(machine.prompts->Texts(),
              std::vector<std::string>{"Fail to Open File E:\\PRELOAD\\UPSIZE.cmd"});
}

TEST_F(PhaseTest, APartitionSizeThatTriesToRunMoreIsOnlyEchoed) {
    WriteFile(machine.Drive('X') / "KOLA-TOOL/keep.txt", "keep");
    const char* values[] = {
        "1 & DEL /S /Q X:\\KOLA-TOOL\\*",
        "1 && DEL X:\\KOLA-TOOL\\keep.txt",
        "1 | DEL X:\\KOLA-TOOL\\keep.txt",
        "1 || DEL X:\\KOLA-TOOL\\keep.txt",
        "1 > X:\\KOLA-TOOL\\keep.txt",
        "1 >> X:\\made.txt",
        "1 < X:\\KOLA-TOOL\\keep.txt",
        "\"1 & 2\" & DEL X:\\KOLA-TOOL\\keep.txt",
        "1\" & DEL X:\\KOLA-TOOL\\keep.txt & \"",
        "%SystemDrive% %PATH% 50% %",
        "(1) ^ ^& ^^",
    };
    // Each value holds shell operators, quotes or percent signs. It must come back word for word
    // in the output line, while keep.txt stays intact and made.txt is never created.
    for (const char* value : values) {
        owner.Clear();
        WriteFile(machine.Drive('E') / "PRELOAD/UPSIZE.cmd", std::string("SET UP_SIZE=") + value + "\r\n");
        RunEchoUpSize(commands, "E:");
        std::vector<std::string> texts;
        for (const Message& m : owner.Messages()) texts.push_back(m.text);
        // There are four messages, as in the size-line case above: the echoed command, the output
        // line, the empty line after it, and the phase end.
        ASSERT_EQ(texts.size(), 4u) << value;
        EXPECT_EQ(texts[1], std::string("UP_SIZE=") + value + "\r\n") << value;
        EXPECT_EQ(ReadFile(machine.Drive('X') / "KOLA-TOOL/keep.txt"), "keep") << value;
        EXPECT_FALSE(std::filesystem::exists(machine.Drive('X') / "made.txt")) << value;
    }
    // No event may be recorded on the simulated machine across all values.
    EXPECT_EQ(machine.Machine().Events(), "");
}

TEST_F(PhaseTest, PatchRunsThroughTheShellAndRelaysNothing) {
    // On success RunPatch returns true, writes Pathch.cmd, copies RunTK2.cmd into
    // Z:\SYSTEM.SAV\bbv and leaves RP.FLG, but posts no message at all.
    ASSERT_TRUE(RunPatch(commands, "RP"));
    EXPECT_EQ(machine.File("X:\\Pathch.cmd"), PatchScript("RP"));
    EXPECT_EQ(machine.File("Z:\\SYSTEM.SAV\\bbv\\RunTK2.cmd"), machine.File("X:\\KOLA-TOOL\\RunTK2.cmd"));
    EXPECT_EQ(machine.File("Z:\\SYSTEM.SAV\\UTIL\\RP.FLG"), "RP  \r\n");
    EXPECT_TRUE(owner.Messages().empty());

    std::filesystem::remove(machine.Drive('X') / "Pathch.cmd");
    // A directory blocks the script, yet RunPatch still returns true. Its RP.FLG was removed just
    // before, so its absence shows nothing ran.
    std::filesystem::create_directories(machine.Drive('X') / "Pathch.cmd");
    std::filesystem::remove(machine.Drive('Z') / "SYSTEM.SAV/UTIL/RP.FLG");
    EXPECT_TRUE(RunPatch(commands, "RP"));
    EXPECT_EQ(machine.prompts->Texts(), std::vector<std::string>{"Fail to create X:\\Pathch.cmd"});
    EXPECT_FALSE(machine.File("Z:\\SYSTEM.SAV\\UTIL\\RP.FLG")) << "nothing ran";
}

TEST_F(PhaseTest, TheServiceFlagIsEchoedIntoTheRestoredSystem) {
    // The directory is created first because the phase only writes the flag into it; the expected
    // content keeps one space before CR LF.
    std::filesystem::create_directories(machine.Drive('Z') / "SYSTEM.SAV/UTIL");
    RunServiceFlag(commands);
    EXPECT_EQ(machine.File("Z:\\SYSTEM.SAV\\UTIL\\STUIA.FLG"), "STUIA \r\n");
}

// A plain test, not the fixture: each case builds its own machine with its own switches. Without
// the swap flag, --ssd sets has1stSsd. With it, has1stSsd follows disk 1's rotation instead ("1"
// gives 1). has2ndHdd is 1 whenever the flag is set, even with no disk 1.
TEST(DiskDetectionTest, TheSwapFlagChoosesWhichDiskIsAskedWhat) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        bool swapFlag;
        const char* secondRotation;  // [disk.1] rotation, when set
        DiskFlags disks;
    } cases[] = {
        {"one rotating disk", {}, false, nullptr, {0, 0, 0}},
        {"a solid-state disk 0 beside disk 1", {"--ssd", "--second-disk"}, false, nullptr, {0, 1, 1}},
        {"swapped: disk 1 rotates, disk 0 is fixed", {"--ssd", "--second-disk"}, true, nullptr, {1, 0, 1}},
        {"swapped: disk 1 is solid state", {"--second-disk"}, true, "1", {1, 1, 1}},
        {"swapped without a disk 1", {}, true, nullptr, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        RestoreMachine machine(RestoreMachineOptions().Extra(c.extra));
        // Only the flag file's presence matters here; it is written empty.
        if (c.swapFlag) WriteFile(machine.Drive('X') / "HD_SWAP.FLG", "");
        if (c.secondRotation) machine.Machine().Set(std::string("disk.1.rotation=") + c.secondRotation);
        // A null owner, so detection posts its messages nowhere; only the returned flags and the
        // prompts are checked.
        OrlaCmdManager detection(nullptr, OrlaCmdManagerOptions{false, "X:\\Kit"});
        const DiskFlags disks = DetectDisks(detection);
        EXPECT_EQ(disks.isHddSwap, c.disks.isHddSwap) << c.name;
        EXPECT_EQ(disks.has1stSsd, c.disks.has1stSsd) << c.name;
        EXPECT_EQ(disks.has2ndHdd, c.disks.has2ndHdd) << c.name;
        EXPECT_TRUE(machine.prompts->Texts().empty()) << c.name << ": " << machine.prompts->Texts().front();
    }
}
