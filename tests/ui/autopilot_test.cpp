// The autopilot: its script format, and its steps driving a window with a small test flow.
#include "wizardlib/ui/Autopilot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <condition_variable>
#include <mutex>

#include "WindowMachine.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/JButton.h"
#include "wizardlib/ui/OrlaLogDlg.h"
#include "wizardlib/ui/OrlaWarningDlg.h"
#include "wizardlib/ui/QtPrompt.h"

using namespace orla::ui;
using orla::PromptAnswer;
using orla::test::ProcessEventsUntil;
using orla::test::WindowMachine;

// Checks the autopilot from two sides: ParseAutopilotScript turning script text into AutopilotStep
// values or a named error, and Autopilot running those steps against a WindowMachine's window
// while the Qt event loop turns. The fixture installs a QtPrompt as the global prompt for each
// test and clears it afterwards. Start collects each failure line under a mutex and wakes a
// condition variable, because failures may be reported from any thread. Run turns the event loop
// until the pilot reports Finished; the blocking, closing and modal tests keep the pilot
// themselves and poll the failure list or the pilot instead.
TEST(AutopilotScriptTest, EveryStepKindAndItsArgument) {
    auto steps = ParseAutopilotScript(
        "# comment\n\npage 5002\nclick 1015\nclick next\nclick back\nclick cancel\nlanguage 1\nanswer retry\n"
        "chord service\nscreenshot X:\\shots\\a.png\r\nlog Create progress page.\ntimeout 5\ndefault no\n"
        "choose 1064 H:\nenabled 1005\ndisabled 1009\n");
    ASSERT_TRUE(steps) << steps.error().message;
    // number holds a page, control id, language index or timeout in seconds; argument holds the
    // text of chord, screenshot, log and choose; line is the 1-based script line.
    struct Expected {
        StepKind kind;
        int number;
        std::string argument;
        int line;
    } expected[] = {{StepKind::WaitPage, 5002, "", 3},
                    {StepKind::Click, 1015, "", 4},
                    {StepKind::Click, kNextId, "", 5},
                    {StepKind::Click, kBackId, "", 6},
                    {StepKind::Click, kCancelId, "", 7},
                    {StepKind::Language, 1, "", 8},
                    {StepKind::Answer, 0, "", 9},
                    {StepKind::Chord, 0, "service", 10},
                    {StepKind::Screenshot, 0, "X:\\shots\\a.png", 11},
                    {StepKind::WaitLog, 0, "Create progress page.", 12},
                    {StepKind::Timeout, 5, "", 13},
                    {StepKind::Default, 0, "", 14},
                    {StepKind::Choose, 1064, "H:", 15},
                    {StepKind::WaitEnabled, 1005, "", 16},
                    {StepKind::WaitDisabled, 1009, "", 17}};
    // The sizes are checked first so the loop cannot index past either array, and each expectation
    // streams the index to name the failing step.
    ASSERT_EQ(steps->size(), std::size(expected));
    for (std::size_t i = 0; i < steps->size(); ++i) {
        EXPECT_EQ((*steps)[i].kind, expected[i].kind) << i;
        EXPECT_EQ((*steps)[i].number, expected[i].number) << i;
        EXPECT_EQ((*steps)[i].argument, expected[i].argument) << i;
        EXPECT_EQ((*steps)[i].line, expected[i].line) << i;
    }
    // Answer and Default keep their answer in a field of its own while number stays 0: index 6 is
    // "answer retry" and index 11 is "default no".
    EXPECT_EQ((*steps)[6].answer, PromptAnswer::Retry);
    EXPECT_EQ((*steps)[11].answer, PromptAnswer::No);
}

TEST(AutopilotScriptTest, ALineThatIsNoStepIsNamed) {
    for (const char* bad : {"page", "page five", "click forward", "answer maybe", "chord secret",
                            "screenshot /tmp/escape.png", "screenshot shots\\a.png", "log", "jump 5001",
                            "choose 1064", "choose H: 1064", "enabled next", "disabled"}) {
        auto steps = ParseAutopilotScript(std::string("page 5001\n") + bad + "\n");
        ASSERT_FALSE(steps) << bad;
        // The message quotes the offending line exactly as written, so the same string builds both
        // the script and the expected text.
        EXPECT_EQ(steps.error().message, std::string("autopilot script line 2 is no step: \"") + bad + "\"");
    }
}

namespace {

class AutopilotTest : public ::testing::Test {
  protected:
    // Message boxes the window raises go through the global prompt, which WatchingPrompt below
    // relies on; the destructor clears it so no test hands its prompt to the next.
    AutopilotTest() { orla::SetPrompt(std::make_shared<QtPrompt>()); }
    ~AutopilotTest() override { orla::SetPrompt(nullptr); }

    // The script started on the window; failures are recorded, whichever thread reports them.
    std::unique_ptr<Autopilot> Start(const std::string& script) {
        // A parse error fails the test, yet the pilot still starts with no steps, so the caller
        // always gets an object it can poll.
        auto steps = ParseAutopilotScript(script);
        EXPECT_TRUE(steps) << steps.error().message;
        return std::make_unique<Autopilot>(*window, steps ? std::move(*steps) : std::vector<AutopilotStep>{},
                                           [this](const std::string& line) {
                                               {
                                                   // The lock covers only the push, and notify_all runs
                                                   // after it is released, so a thread woken in
                                                   // WaitForFailure can take the mutex at once.
                                                   std::lock_guard lock(mutex);
                                                   failures.push_back(line);
                                               }
                                               failed.notify_all();
                                           });
    }
    // Runs the script on the window until it is done or has failed.
    void Run(const std::string& script) {
        auto pilot = Start(script);
        // The event loop must keep turning, because the scripted clicks and page changes happen in
        // the window on the UI thread.
        ASSERT_TRUE(ProcessEventsUntil([&] { return pilot->Finished(); }));
    }
    // Waits for a failure without processing any event, as a blocked UI thread would.
    bool WaitForFailure() {
        std::unique_lock lock(mutex);
        // The predicate form returns false after 30 seconds with no failure, so a test whose
        // failure never comes still ends.
        return failed.wait_for(lock, std::chrono::seconds(30), [this] { return !failures.empty(); });
    }

    // Members are built top to bottom: the sleep recorder exists before the machine, and the
    // machine before the window it makes. The window is destroyed before the machine.
    orla::test::InstantSleep sleep;
    // Two languages make the window open on page 5000, the language page; a single language opens
    // on 5001, as the main window tests show.
    WindowMachine machine{"en-US,ar-SA"};
    std::unique_ptr<OrlaDialog> window = machine.Window();
    std::mutex mutex;
    std::condition_variable failed;
    std::vector<std::string> failures;
};

}  // namespace

TEST_F(AutopilotTest, StepsWalkThePagesChooseALanguageAndPressAChord) {
    window->show();
    // Walks from page 5000 through 5001 and 5002 to 5006. It chooses a language, clicks control
    // 1016 on page 5002, waits for the log line written when page 5006 is made, and then presses
    // the command chord.
    Run("page 5000\nlanguage 1\nclick next\npage 5001\nclick next\npage 5002\nclick 1016\nclick next\npage "
        "5006\n"
        "log Create progress page.\nchord command\n");
    // failures.front() is evaluated only when the expectation fails, that is, only when failures
    // is not empty.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(window->CurrentPage(), 5006);
    EXPECT_EQ(machine.flow.choices,
              (std::vector<unsigned>{MSG_LANGUAGE_CHOICE, MSG_LANGUAGE_CHOICE, MSG_CONFIRM_CHOICE}));
    EXPECT_EQ(machine.commandWindows, 1);
}

TEST_F(AutopilotTest, ServiceAndDebugChordsReachTheirOwnActionNotTheCommandWindow) {
    window->show();
    // The debug chord runs before the service chord. A command window count of 0 shows that no
    // shorter chord was completed while the longer ones were typed.
    Run("chord debug\nchord service\n");
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(machine.commandWindows, 0) << "Shift+D fired on the way to a longer chord";
    EXPECT_TRUE(window->LogWindow()->isVisible());
    EXPECT_EQ(window->Mode(), OrlaDialog::kServiceMode);
}

TEST_F(AutopilotTest, MessageBoxesTakeTheScriptedAnswerOrTheDefault) {
    machine.flow.askOnCancel = true;
    window->show();
    // With askOnCancel set, each Cancel asks a question. The first gets the scripted default No,
    // so the window stays open. The second is answered Yes by the answer step that follows its
    // click, and the window then ends rejected.
    Run("default no\nclick cancel\nclick cancel\nanswer yes\n");
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(machine.flow.answers, (std::vector<PromptAnswer>{PromptAnswer::No, PromptAnswer::Yes}));
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(AutopilotTest, AStepThatCannotBeDoneNamesItselfAndWhatTheWindowShows) {
    window->show();
    // With timeout 0 the page wait fails at once because the window still shows 5000. The failure
    // names the step, its script line and the page shown, and the later click next never runs, as
    // the page check below confirms.
    Run("timeout 0\npage 5003\nclick next\n");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(
        failures[0].starts_with("autopilot: step \"page 5003\" (line 2) failed: not done within 0 s; "
                                "the window shows page 5000 (\""))
        << failures[0];
    EXPECT_EQ(window->CurrentPage(), 5000) << "the run went on after the failure";
}

TEST_F(AutopilotTest, AScreenshotLandsInsideTheMachine) {
    window->show();
    // The path names drive X of the test machine. It is read back from the machine's drive folder
    // and must be 640 by 480, the window's size.
    Run("page 5000\nscreenshot X:\\Shots\\language.png\n");
    EXPECT_TRUE(failures.empty()) << failures.front();
    const QImage shot(QString::fromStdString((machine.Machine().Drive('X') / "Shots/language.png").string()));
    EXPECT_EQ(shot.size(), QSize(640, 480));
}

TEST_F(AutopilotTest, AStepPastItsTimeWhileTheWindowIsBlockedStillFails) {
    window->show();
    // Next blocks the UI thread until the failure is in, as a window hung in a handler would.
    QObject::connect(window->Button(OrlaDialog::kNext), &QPushButton::clicked, [this] { WaitForFailure(); });
    auto pilot = Start("timeout 1\nclick next\npage 5003\n");
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard lock(mutex);
        return !failures.empty();
    }));
    EXPECT_EQ(
        failures[0],
        "autopilot: step \"page 5003\" (line 3) failed: not done within 1 s; the window does not answer");
}

TEST_F(AutopilotTest, AWindowStillOpenAfterTheLastStepFailsTheRun) {
    window->show();
    // The only step succeeds at once on page 5000, but the window stays open, so after one second
    // the run fails with the closing message rather than a step failure.
    auto pilot = Start("timeout 1\npage 5000\n");
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard lock(mutex);
        return !failures.empty();
    }));
    EXPECT_EQ(failures[0], "autopilot: the window did not close within 1 s after the last step");
}

TEST_F(AutopilotTest, AClickWaitsWhileAModalBoxCoversTheWindow) {
    window->show();
    // Posted start-up events are flushed first, because one of them forgets any open warning (see
    // the power warning test in the main window tests).
    orla::test::ProcessPostedEvents();
    auto pilot = Start("click next\npage 5001\n");
    // The autopilot ticks on inside the warning's loop; then the mains come back and the warning is closed.
    int ticks = 0;
    int pageUnderWarning = 0;
    // The timer's slot runs inside the warning's modal loop, which the HandleMessage call below
    // enters, alongside the pilot's ticks.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        OrlaWarningDlg* warning = window->OpenWarning();
        // Twenty ticks give the pilot time to try its click while the warning is up. The page
        // recorded then must still be 5000.
        if (!warning || ++ticks < 20) return;
        pageUnderWarning = window->CurrentPage();
        // The mains are reported back before OK is clicked, because the warning's OK closes it
        // only once the mains are back.
        window->HandleMessage(orla::Message{MSG_POWER_STATE, 3000, 0, {}});
        static_cast<QPushButton*>(FindControl(warning, 1))->click();
        watcher.stop();
    });
    watcher.start(10);
    // This call returns only after the warning closes, so pageUnderWarning has been set by the
    // time it is checked.
    window->HandleMessage(orla::Message{MSG_POWER_STATE, 3001, 0, {}});
    EXPECT_EQ(pageUnderWarning, 5000) << "Next was clicked behind the power warning";
    ASSERT_TRUE(ProcessEventsUntil([&] { return pilot->Finished(); }));
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(window->CurrentPage(), 5001);
}

namespace {

// Notes whether the run counted as finished while a click's question was being asked.
class WatchingPrompt : public QtPrompt {
  public:
    // Records Finished at the moment a question is asked, before the box is shown. While pilot is
    // still null, the recorded value is false.
    PromptAnswer Show(const std::string& text, const std::string& caption,
                      orla::PromptButtons buttons) override {
        finishedWhenAsked.push_back(pilot && pilot->Finished());
        return QtPrompt::Show(text, caption, buttons);
    }
    Autopilot* pilot = nullptr;
    std::vector<bool> finishedWhenAsked;
};

}  // namespace

TEST_F(AutopilotTest, ARunIsNotFinishedWhileTheBoxOfItsLastClickIsOpen) {
    auto prompt = std::make_shared<WatchingPrompt>();
    orla::SetPrompt(prompt);
    machine.flow.askOnCancel = true;
    window->show();
    // The last step is the Cancel click whose question gets the default No. A single false in
    // finishedWhenAsked shows the run did not count as finished while that box was open.
    auto pilot = Start("default no\nclick cancel\n");
    // The prompt learns the pilot only after Start; a question asked before this line would record
    // false from the null check, not from Finished.
    prompt->pilot = pilot.get();
    ASSERT_TRUE(ProcessEventsUntil([&] { return pilot->Finished(); }));
    EXPECT_EQ(prompt->finishedWhenAsked, std::vector<bool>{false});
    EXPECT_EQ(machine.flow.answers, std::vector<PromptAnswer>{PromptAnswer::No});
}
