// The progress page's arithmetic: percent forms, minutes, the fill-up, marks and the countdown.
#include <gtest/gtest.h>

#include <QLabel>

#include "UiTestSupport.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/Artwork.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/JProgressCtrl.h"
#include "wizardlib/ui/OrlaProgressDlg.h"

using namespace orla::ui;
using orla::Message;

namespace {

// Checks how OrlaProgressDlg handles MSG_PROGRESS messages and minute timer ticks: how the percent
// line is written, how seconds left become whole minutes, the bar's fill-up when the step changes,
// the step marks and the countdown. The fixture's US percent and minutes texts hold a "00"
// placeholder, so each check shows what was written in its place. SetArtworkSource makes resource
// 185 a green image and every other resource red, so a shown mark's colour tells which bitmap it
// is. The destructor clears the artwork source so later tests do not see it.
class ProgressTest : public ::testing::Test {
  protected:
    ProgressTest() {
        machine.Language("US", {{32, "Done: 00 %"},
                                {36, "About 00 minutes left"},
                                {98, "Prepare"},
                                {99, "Copy"},
                                {100, "Apply"},
                                {101, "Restoring"}});
        SetArtworkSource([](int resource) {
            QImage mark(24, 24, QImage::Format_RGB32);
            mark.fill(resource == 185 ? Qt::green : Qt::red);
            return mark;
        });
    }
    ~ProgressTest() override { SetArtworkSource({}); }

    // Replaces texts on each call and returns a page on which Create has already run.
    std::unique_ptr<OrlaProgressDlg> Page(OrlaProgram program = OrlaProgram::Restore) {
        texts = machine.Texts({"US"}, "US");
        auto page = std::make_unique<OrlaProgressDlg>(
            PageEnvironment{texts.get(), nullptr, program, {"US"}, nullptr}, nullptr);
        page->Create();
        return page;
    }
    static std::string Line(const OrlaProgressDlg& page, int id) {
        return ControlText(page.Control(id)).toStdString();
    }
    // Control 1034 is the bar, read as a JProgressCtrl.
    static int Bar(const OrlaProgressDlg& page) {
        return static_cast<JProgressCtrl*>(page.Control(1034))->value();
    }

    orla::test::LanguageMachine machine;
    orla::test::InstantSleep sleep;
    std::unique_ptr<OrlaResStrManager> texts;
};

}  // namespace

TEST_F(ProgressTest, AnEstimateMovesTheBarUpAndShowsTheMinutes) {
    auto page = Page();
    // Before any message, the 0 stands in the placeholder with a space on each side.
    EXPECT_EQ(Line(*page, 1033), "Done:  0  %");
    EXPECT_FALSE(page->Control(1037)->isVisibleTo(page.get()));
    // The percent travels in wParam and the seconds left in lParam: 40 and 3600 give a bar at 40
    // and 3600 / 60 = 60 minutes, show the time line and start the minute timer.
    page->HandleMessage(Message{MSG_PROGRESS, 40, 3600, {}});
    EXPECT_EQ(Bar(*page), 40);
    EXPECT_EQ(Line(*page, 1033), "Done: 40 %") << "a move up is written without spaces";
    EXPECT_TRUE(page->Control(1037)->isVisibleTo(page.get()));
    EXPECT_EQ(Line(*page, 1037), "About 60 minutes left");
    EXPECT_TRUE(page->IsTimerRunning(OrlaProgressDlg::kMinuteTimer));
}

TEST_F(ProgressTest, SecondsBecomeWholeMinutesRoundedAndAtLeastOne) {
    struct Case {
        int seconds, minutes;
    } cases[] = {{1, 1}, {45, 1}, {59, 1}, {60, 1}, {89, 1}, {90, 2}, {3600, 60}};
    for (const Case& c : cases) {
        auto page = Page();
        page->HandleMessage(Message{MSG_PROGRESS, 10, c.seconds, {}});
        EXPECT_EQ(page->MinutesLeft(), c.minutes) << c.seconds;
    }
    auto page = Page();
    // Zero seconds means there is no estimate, so the time line stays hidden and no timer starts.
    page->HandleMessage(Message{MSG_PROGRESS, 10, 0, {}});
    EXPECT_FALSE(page->Control(1037)->isVisibleTo(page.get())) << "no estimate, no time line";
    EXPECT_FALSE(page->IsTimerRunning(OrlaProgressDlg::kMinuteTimer));
}

TEST_F(ProgressTest, TheSamePercentLeavesTheLineAndAMoveDownKeepsTheSpaces) {
    auto page = Page();
    page->HandleMessage(Message{MSG_PROGRESS, 50, 0, {}});
    // Overwriting the line shows whether the next message with the same percent rewrites it.
    SetControlText(page->Control(1033), "untouched");
    // The percent repeats at 50, so the percent line is left alone, but 120 s still writes the
    // minutes line.
    page->HandleMessage(Message{MSG_PROGRESS, 50, 120, {}});
    EXPECT_EQ(Line(*page, 1033), "untouched");
    EXPECT_EQ(Line(*page, 1037), "About 2 minutes left") << "the time part still runs";
    // A drop to 30 moves the bar down and writes the percent padded, as in the initial "Done:  0
    // %".
    page->HandleMessage(Message{MSG_PROGRESS, 30, 0, {}});
    EXPECT_EQ(Bar(*page), 30);
    EXPECT_EQ(Line(*page, 1033), "Done:  30  %");
}

TEST_F(ProgressTest, AdvanceStopsAtTheTop) {
    auto page = Page();
    page->SetPos(97);
    // 97 + 5 = 102, which is clamped to 100.
    page->Advance(5);
    EXPECT_EQ(Bar(*page), 100);
    EXPECT_EQ(Line(*page, 1033), "Done: 100 %");
}

TEST_F(ProgressTest, TheNextStepFillsTheBarUpThenStartsAgainInBold) {
    auto page = Page();
    page->SetStep(1);
    // The first SetStep on a fresh page at 0 takes no pauses.
    EXPECT_TRUE(sleep.pauses.empty());
    page->HandleMessage(Message{MSG_PROGRESS, 85, 300, {}});
    std::vector<int> seen;
    // The replacement sleeper records the bar at each 100 ms pause: from 85 the bar goes up by 5
    // with a pause after each move, so it reads 90, 95 and 100.
    orla::SetSleeper([&](std::chrono::milliseconds pause) {
        EXPECT_EQ(pause.count(), 100);
        seen.push_back(Bar(*page));
    });
    page->SetStep(2);
    EXPECT_EQ(seen, (std::vector<int>{90, 95, 100}));
    // After filling up, the bar starts again at 0 for step 2, whose label 1032 turns bold while
    // step 1's label 1031 does not, and the time line is hidden.
    EXPECT_EQ(Bar(*page), 0);
    EXPECT_EQ(Line(*page, 1033), "Done:  0  %");
    EXPECT_EQ(page->GetCurrentStep(), 2);
    EXPECT_EQ(page->Control(1032)->font().weight(), QFont::Bold);
    EXPECT_NE(page->Control(1031)->font().weight(), QFont::Bold);
    EXPECT_FALSE(page->Control(1037)->isVisibleTo(page.get()));
}

TEST_F(ProgressTest, TheCreatorResetsThroughSetPos) {
    // The Creator resets the bar for a new step through SetPos rather than with the fill-up.
    auto page = Page(OrlaProgram::Creator);
    SetControlText(page->Control(1033), "untouched");
    page->SetStep(1);
    EXPECT_EQ(Line(*page, 1033), "untouched") << "SetPos(0) on a bar at 0 does nothing";
}

TEST_F(ProgressTest, MarkedStepsShowTheDoneBitmap) {
    struct Case {
        int count;
        std::vector<bool> marked;
    } cases[] = {{1, {true, false, false}},
                 {2, {true, true, false}},
                 {3, {true, true, true}},
                 {0, {false, false, false}},
                 {4, {false, false, false}}};
    for (const Case& c : cases) {
        auto page = Page();
        // The first count marks of 1043, 1044 and 1045 show the done bitmap; a count of 0 or 4
        // shows none at all, rather than every mark for 4.
        page->MarkStepsDone(c.count);
        const int marks[] = {1043, 1044, 1045};
        for (int i = 0; i < 3; ++i) {
            const QPixmap shown = static_cast<QLabel*>(page->Control(marks[i]))->pixmap();
            EXPECT_EQ(!shown.isNull(), c.marked[i]) << c.count << " mark " << i;
            if (!shown.isNull()) {
                // Green is resource 185's image, so the shown mark is the done bitmap.
                EXPECT_EQ(shown.toImage().pixelColor(5, 5), QColor(Qt::green));
            }
        }
    }
}

TEST_F(ProgressTest, TheMinutesCountOnBelowZero) {
    auto page = Page();
    // 120 s gives 2 minutes to count down from.
    page->HandleMessage(Message{MSG_PROGRESS, 20, 120, {}});
    std::vector<std::string> shown;
    for (int tick = 0; tick < 3; ++tick) {
        // The tick goes straight to HandleMessage with the timer id in wParam, so the test never
        // waits on a real timer.
        page->HandleMessage(Message{kTimerMessage, OrlaProgressDlg::kMinuteTimer, 0, {}});
        shown.push_back(Line(*page, 1037));
    }
    // Each tick subtracts one minute with no floor, going past 0 to −1, and the timer keeps
    // running.
    EXPECT_EQ(shown, (std::vector<std::string>{"About 1 minutes left", "About 0 minutes left",
                                               "About -1 minutes left"}));
    EXPECT_TRUE(page->IsTimerRunning(OrlaProgressDlg::kMinuteTimer));
}
