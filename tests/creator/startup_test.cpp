// The creator's start-up on a creator machine: the language hook only with a recovery disc and the
// marker file, the system check before any command, the checksum copy, the sleep setting kept and given
// back with its events.log lines, and the boxes when it cannot be recorded.
#include <gtest/gtest.h>

#include "CreatorMachine.h"
#include "creator/CVantorApp.h"
#include "platform/IniFile.h"
#include "platform/Power.h"

using namespace orla::test;
using namespace mediant;

namespace {

// The program folder every app below is given, where the marker file is looked for.
constexpr const char* P = CreatorMachine::kProgramFolder;

// The machine with a copy tool that only notes its command lines, in the order they ran.
class StartupMachine : public CreatorMachine {
  public:
    // Replaces xcopy.exe in the machine's System32 with a script that appends "xcopy" and its
    // arguments to calls.txt beside the machine folder, so the start-up's copy can be read back in
    // order.
    StartupMachine() {
        WriteScriptProgram(Drive('C') / "Windows/System32/xcopy.exe",
                           "printf '%s\\n' \"xcopy $*\" >> '" + Calls().string() + "'\n");
    }
    std::filesystem::path Calls() const { return Machine().folder().parent_path() / "calls.txt"; }
    // Empty when no copy ran, so a case that never reaches a command compares equal to "".
    std::string CallsMade() const { return std::filesystem::exists(Calls()) ? ReadFile(Calls()) : ""; }
    // The execution_state in machine.ini's power section, or nullopt when none was recorded.
    std::optional<std::string> ExecutionState() const {
        return orla::IniFile::Parse(ReadFile(Machine().folder() / "machine.ini"))
            ->Get("power", "execution_state");
    }
};

// What the wizard and language-hook callbacks saw during one run of the app.
struct Seen {
    bool wizardRan = false;
    int hookCalls = 0;
};

// The wizard callback reports a good end and the hook sets the language to JP.
CVantorApp MakeApp(Seen& run) {
    return CVantorApp(
        [&run](OrlaDiscInfo&) {
            run.wizardRan = true;
            return true;
        },
        [&run](std::string& language, std::vector<std::string>&) {
            ++run.hookCalls;
            language = "JP";
        },
        P);
}

}  // namespace

// Only platform 2 with version 6.0 passes the check; every other case shows the one box, runs no
// command and records no state or event, yet ExitInstance still records 0x80000000.
TEST(CreatorStartupTest, OnlyTheOneSystemVersionIsServed) {
    struct Case {
        int platform, major, minor;
        bool served;
    } cases[] = {
        {2, 6, 0, true}, {2, 5, 1, false}, {2, 6, 1, false}, {2, 7, 0, false}, {1, 6, 0, false},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.platform) + " " + std::to_string(c.major) + "." + std::to_string(c.minor);
        StartupMachine machine;
        machine.Machine().Set("system.platform=" + std::to_string(c.platform));
        machine.Machine().Set("system.major=" + std::to_string(c.major));
        machine.Machine().Set("system.minor=" + std::to_string(c.minor));
        Seen run;
        CVantorApp app = MakeApp(run);
        // InitInstance returns false whether or not the wizard ran; WizardEndedOk tells the cases
        // apart.
        EXPECT_FALSE(app.InitInstance()) << name;
        EXPECT_EQ(run.wizardRan, c.served) << name;
        EXPECT_EQ(app.WizardEndedOk(), c.served) << name;
        if (c.served) {
            EXPECT_TRUE(machine.prompts->Texts().empty()) << name;
            // Without a disc the copy names the current drive's PRELOAD folder.
            EXPECT_EQ(machine.CallsMade(), "xcopy /Y/I/R \\PRELOAD\\MARK.MD5 C:\\\n") << name;
            // 0x80000001 is the state kept while the wizard runs.
            EXPECT_EQ(machine.ExecutionState(), "0x80000001") << name;
        } else {
            EXPECT_EQ(machine.prompts->Texts(),
                      std::vector<std::string>{"This application only can be run on Windows Vista"})
                << name;
            EXPECT_EQ(machine.CallsMade(), "") << name << ": no command runs";
            EXPECT_EQ(machine.ExecutionState(), std::nullopt) << name;
            EXPECT_EQ(machine.Machine().Events(), "") << name;
        }
        EXPECT_EQ(app.ExitInstance(), 0) << name;
        EXPECT_EQ(machine.ExecutionState(), "0x80000000") << name;
    }
}

// With a recovery disc on G: the copy takes MARK.MD5 from G:; the wizard already sees 0x80000001,
// and returning false makes WizardEndedOk false.
TEST(CreatorStartupTest, TheSystemStaysAwakeWhileTheWizardRunsAndMaySleepAfterwards) {
    StartupMachine machine;
    machine.InsertRecoveryDisc("Installed languages:\n    en-US\n");
    std::optional<std::string> stateDuringWizard;
    CVantorApp app(
        [&](OrlaDiscInfo& media) {
            stateDuringWizard = machine.ExecutionState();
            EXPECT_EQ(media.GetMediaRoot(), "G:");
            return false;
        },
        {}, P);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(stateDuringWizard, "0x80000001");
    EXPECT_FALSE(app.WizardEndedOk());
    EXPECT_EQ(machine.CallsMade(), "xcopy /Y/I/R G:\\PRELOAD\\MARK.MD5 C:\\\n");
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(machine.ExecutionState(), "0x80000000");
    // Each change of the state adds one events.log line under the tool's name.
    EXPECT_EQ(machine.Machine().Events(),
              "creator_tests: system kept awake\ncreator_tests: system may sleep again\n");
    EXPECT_TRUE(machine.prompts->Texts().empty());
}

TEST(CreatorStartupTest, ASleepSettingThatCannotBeRecordedIsShownAndTheWizardStillRuns) {
    StartupMachine machine;
    // A folder where the lock file belongs stops the record for root too.
    std::filesystem::remove(machine.Machine().folder() / "machine.ini.lock");
    std::filesystem::create_directories(machine.Machine().folder() / "machine.ini.lock");
    Seen run;
    CVantorApp app = MakeApp(run);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(run.wizardRan);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(machine.prompts->Texts(),
              (std::vector<std::string>{"Can't prevent the system enter Sleep",
                                        "Can't return back the system enter Sleep"}));
    EXPECT_EQ(machine.ExecutionState(), std::nullopt);
    EXPECT_EQ(machine.Machine().Events(), "");
}

TEST(CreatorStartupTest, TheExecutionStateNeedsAMachineFolder) {
    ScopedMachine host("host");
    // Under a ScopedMachine named "host", setting the execution state fails and gives a non-empty
    // message.
    const orla::Status set = orla::SetThreadExecutionState(orla::kEsContinuous);
    ASSERT_FALSE(set);
    EXPECT_FALSE(set.error().message.empty());
}

// The hook runs only with both the recovery disc and UserDefineLang.lalala in the program folder;
// otherwise the default language stays US, even when the disc also lists ja-JP.
TEST(CreatorStartupTest, TheLanguageSettingIsOfferedOnlyWithARecoveryDiscAndTheMarkerFile) {
    struct Case {
        bool disc;
        bool marker;
        int hookCalls;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        const std::string name = std::string(c.disc ? "disc" : "no disc") + (c.marker ? ", marker" : "");
        StartupMachine machine;
        if (c.disc) machine.InsertRecoveryDisc("Installed languages:\n    en-US\n    ja-JP\n");
        if (c.marker) WriteFile(machine.Host(P) / "UserDefineLang.lalala", "");
        Seen run;
        std::string language;
        CVantorApp app(
            [&](OrlaDiscInfo& media) {
                // The wizard reads the default language after any hook call, so the hook's JP is
                // what it gets.
                language = media.GetDefaultLanguage();
                return true;
            },
            [&](std::string& defaultLanguage, std::vector<std::string>&) {
                ++run.hookCalls;
                defaultLanguage = "JP";
            },
            P);
        app.InitInstance();
        EXPECT_EQ(run.hookCalls, c.hookCalls) << name;
        EXPECT_EQ(language, c.hookCalls ? "JP" : "US") << name;
        app.ExitInstance();
    }
}
