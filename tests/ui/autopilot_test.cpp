// The autopilot: its script format, and its steps driving a window with a small test flow.
#include "wizardlib/ui/Autopilot.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "WindowMachine.h"
#include "wizardlib/ui/QtPrompt.h"

using namespace orla::ui;
using orla::PromptAnswer;
using orla::test::ProcessEventsUntil;
using orla::test::WindowMachine;

TEST(AutopilotScriptTest, EveryStepKindAndItsArgument) {
    auto steps = ParseAutopilotScript(
        "# comment\n\npage 5002\nclick 1015\nclick next\nclick back\nclick cancel\nlanguage 1\nanswer retry\n"
        "chord service\nscreenshot X:\\shots\\a.png\r\nlog Create progress page.\ntimeout 5\ndefault no\n");
    ASSERT_TRUE(steps) << steps.error().message;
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
                    {StepKind::Default, 0, "", 14}};
    ASSERT_EQ(steps->size(), std::size(expected));
    for (std::size_t i = 0; i < steps->size(); ++i) {
        EXPECT_EQ((*steps)[i].kind, expected[i].kind) << i;
        EXPECT_EQ((*steps)[i].number, expected[i].number) << i;
        EXPECT_EQ((*steps)[i].argument, expected[i].argument) << i;
        EXPECT_EQ((*steps)[i].line, expected[i].line) << i;
    }
    EXPECT_EQ((*steps)[6].answer, PromptAnswer::Retry);
    EXPECT_EQ((*steps)[11].answer, PromptAnswer::No);
}

TEST(AutopilotScriptTest, ALineThatIsNoStepIsNamed) {
    for (const char* bad : {"page", "page five", "click forward", "answer maybe", "chord secret",
                            "screenshot /tmp/escape.png", "screenshot shots\\a.png", "log", "jump 5001"}) {
        auto steps = ParseAutopilotScript(std::string("page 5001\n") + bad + "\n");
        ASSERT_FALSE(steps) << bad;
        EXPECT_EQ(steps.error().message, std::string("autopilot script line 2 is no step: \"") + bad + "\"");
    }
}

namespace {

class AutopilotTest : public ::testing::Test {
  protected:
    AutopilotTest() { orla::SetPrompt(std::make_shared<QtPrompt>()); }
    ~AutopilotTest() override { orla::SetPrompt(nullptr); }

    // Runs the script on the window until it is done or has failed.
    void Run(const std::string& script) {
        auto steps = ParseAutopilotScript(script);
        ASSERT_TRUE(steps) << steps.error().message;
        Autopilot pilot(*window, std::move(*steps),
                        [this](const std::string& line) { failures.push_back(line); });
        ASSERT_TRUE(ProcessEventsUntil([&] { return pilot.Finished(); }));
    }

    orla::test::InstantSleep sleep;
    WindowMachine machine{"en-US,ar-SA"};
    std::unique_ptr<OrlaDialog> window = machine.Window();
    std::vector<std::string> failures;
};

}  // namespace

TEST_F(AutopilotTest, StepsWalkThePagesChooseALanguageAndPressAChord) {
    window->show();
    Run("page 5000\nlanguage 1\nclick next\npage 5001\nclick next\npage 5002\nclick 1016\nclick next\npage "
        "5006\n"
        "log Create progress page.\nchord command\n");
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(window->CurrentPage(), 5006);
    EXPECT_EQ(machine.flow.choices,
              (std::vector<unsigned>{MSG_LANGUAGE_CHOICE, MSG_LANGUAGE_CHOICE, MSG_CONFIRM_CHOICE}));
    EXPECT_EQ(machine.commandWindows, 1);
}

TEST_F(AutopilotTest, MessageBoxesTakeTheScriptedAnswerOrTheDefault) {
    machine.flow.askOnCancel = true;
    window->show();
    Run("default no\nclick cancel\nclick cancel\nanswer yes\n");
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(machine.flow.answers, (std::vector<PromptAnswer>{PromptAnswer::No, PromptAnswer::Yes}));
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(AutopilotTest, AStepThatCannotBeDoneNamesItselfAndWhatTheWindowShows) {
    window->show();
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
    Run("page 5000\nscreenshot X:\\Shots\\language.png\n");
    EXPECT_TRUE(failures.empty()) << failures.front();
    const QImage shot(QString::fromStdString((machine.Machine().Drive('X') / "Shots/language.png").string()));
    EXPECT_EQ(shot.size(), QSize(640, 480));
}
