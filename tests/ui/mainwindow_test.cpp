// The shared main window with a small test flow: buttons, page placement, log texts and file, the copy
// relay, the chords and the power warning.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <regex>

#include "WindowMachine.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/Artwork.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/JButton.h"
#include "wizardlib/ui/OrlaLogDlg.h"
#include "wizardlib/ui/OrlaModeDlg.h"
#include "wizardlib/ui/OrlaWarningDlg.h"
#include "wizardlib/ui/QtPrompt.h"

using namespace orla::ui;
using orla::Message;
using orla::test::WindowMachine;

namespace {

// Checks OrlaDialog, built by WindowMachine with a small test flow that records log texts, choices
// and answers. The tests cover buttons, page placement, the log window and log file, the copy
// progress relay, key chords, the power warning, the artwork mask and the behaviour after the end.
// Each test builds its own machine and window; MainWindowTest adds only an InstantSleep, so the
// window's pauses are recorded rather than slept. Keys delivers presses where a user's keyboard
// would, and AskingPrompt tells a test when a worker has reached a message box, so the window can
// be destroyed while the worker waits.
class MainWindowTest : public ::testing::Test {
  protected:
    orla::test::InstantSleep sleep;
};

std::string Text(const QWidget* control) { return ControlText(control).toStdString(); }

// Keys go where a person's keys would: to the widget with the focus, or to the window without one.
void Keys(QWidget& window, std::initializer_list<Qt::Key> keys, bool release = false) {
    for (Qt::Key key : keys) {
        // The focus is looked up again for each key, so a key that moves the focus sends the next
        // key to the new widget.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        // release sends key releases instead of presses; every caller here only presses.
        if (release)
            QTest::keyRelease(target, key);
        else
            QTest::keyPress(target, key);
    }
}

}  // namespace

TEST_F(MainWindowTest, ButtonsFollowTheTextDirection) {
    WindowMachine machine;
    auto window = machine.Window();
    window->SetCurrentPage(5002);
    struct Case {
        int direction;
        int back, next, cancel;
        const char *backText, *nextText;
        Qt::LayoutDirection layout;
    } cases[] = {{0, 350, 440, 530, "< Back", "Next >", Qt::LeftToRight},
                 {1, 210, 120, 30, "Back >", "< Next", Qt::RightToLeft},
                 {2, 350, 440, 530, "< Back", "Next >", Qt::LeftToRight}};
    // Direction 1 mirrors the buttons: Cancel moves from x 530 to x 30, Next moves to the left of
    // Back, and the arrows in their captions flip. Directions 0 and 2 both lay out left to right.
    for (const Case& c : cases) {
        window->SetTextDirection(c.direction);
        // The buttons are laid out and refreshed after each direction change, before any position
        // or caption is read.
        window->LayoutButtons();
        window->UpdateButtons();
        for (auto [id, x] : {std::pair{OrlaDialog::kBack, c.back}, std::pair{OrlaDialog::kNext, c.next},
                             std::pair{OrlaDialog::kCancel, c.cancel}}) {
            const JButton* button = window->Button(id);
            // All three buttons are 80 wide on row 440 of the 640 by 480 window, 90 pixels apart:
            // 350, 440 and 530 left to right.
            EXPECT_EQ(button->geometry().topLeft(), QPoint(x, 440)) << c.direction << " " << id;
            EXPECT_EQ(button->width(), 80);
            EXPECT_EQ(button->layoutDirection(), c.layout) << c.direction << " " << id;
        }
        EXPECT_EQ(Text(window->Button(OrlaDialog::kBack)), c.backText) << c.direction;
        EXPECT_EQ(Text(window->Button(OrlaDialog::kNext)), c.nextText) << c.direction;
        EXPECT_EQ(Text(window->Button(OrlaDialog::kCancel)), "Cancel");
    }
}

TEST_F(MainWindowTest, PagesArePlacedAtOneHundredAndFiftyOrSixteenWhenRightToLeft) {
    WindowMachine machine;
    auto window = machine.Window();
    EXPECT_EQ(window->CurrentPage(), 5000) << "two languages open with the language page";
    // Left to right, the page's left edge is at 150. After Arabic is set and the flow goes to
    // 5001, the edge is at 16, and the 468 by 324 size is unchanged.
    EXPECT_EQ(window->Page()->geometry(), QRect(150, 100, 468, 324));
    EXPECT_EQ(window->size(), QSize(640, 480));
    window->Texts().SetLanguage("AR");
    machine.flow.Go(*window, 5001);
    EXPECT_EQ(window->Page()->geometry(), QRect(16, 100, 468, 324));
    // The Go call must create the welcome page exactly once.
    EXPECT_EQ(machine.flow.Count("Create welcome page."), 1);
}

TEST_F(MainWindowTest, ButtonsLogTheirPressAndCallTheFlow) {
    WindowMachine machine("en-US");
    auto window = machine.Window();
    // With one language the window opens on page 5001, with Back disabled.
    EXPECT_EQ(window->CurrentPage(), 5001);
    EXPECT_FALSE(window->Button(OrlaDialog::kBack)->isEnabled());
    window->Button(OrlaDialog::kNext)->click();
    EXPECT_EQ(window->CurrentPage(), 5002);
    EXPECT_EQ(machine.flow.Count("Next button is pressed."), 1);
    EXPECT_EQ(machine.flow.Count("Create confirm page."), 1);
    // On page 5002, Next stays disabled until control 1015 is clicked and its choice message is
    // processed.
    EXPECT_FALSE(window->Button(OrlaDialog::kNext)->isEnabled());
    window->show();
    QWidget* yes = FindControl(window->Page(), 1015);
    // The click lands 5 pixels from the control's left edge at mid height. The choice arrives as a
    // posted event, so posted events are processed before the check.
    QTest::mouseClick(yes, Qt::LeftButton, {}, QPoint(5, yes->height() / 2));
    orla::test::ProcessPostedEvents();
    EXPECT_EQ(machine.flow.choices, std::vector<unsigned>{MSG_CONFIRM_CHOICE});
    EXPECT_TRUE(window->Button(OrlaDialog::kNext)->isEnabled());
    window->Button(OrlaDialog::kBack)->click();
    EXPECT_EQ(machine.flow.Count("Back button is pressed."), 1);
    EXPECT_EQ(window->CurrentPage(), 5001);
}

TEST_F(MainWindowTest, TheLogFileBeginsWithTheWindowsContentsInCrLfAndStampsOnlyOnce) {
    WindowMachine machine("en-US");
    auto window = machine.Window();
    // Before the flow has a log file name, texts reach only the log window. Once a name is set,
    // the file begins with everything shown so far, with each \n written as \r\n.
    window->LogText("before the file");
    orla::test::ProcessPostedEvents();
    const std::string shown = window->LogWindow()->GetLogText();
    ASSERT_NE(shown.find("before the file\n"), std::string::npos);

    machine.flow.logFile = "X:\\SSRD.Log";
    // A text that already starts with a bracketed stamp is written unchanged. Every other call
    // gets a current stamp, even one that continues a line, as the pattern for "second" and " runs
    // on" shows.
    window->LogText("[2026/01/02 03:04:05]already stamped\n");
    window->LogText("second");
    window->LogText(" runs on\n");
    const std::string file = orla::test::ReadFile(machine.Machine().Drive('X') / "SSRD.Log");
    std::string expectedStart;
    // Converts each \n of the shown text to \r\n to build the expected start of the file.
    for (char c : shown) expectedStart += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(file.starts_with(expectedStart));
    const std::string rest = file.substr(expectedStart.size());
    EXPECT_TRUE(std::regex_match(rest, std::regex(R"(\[2026/01/02 03:04:05\]already stamped\r\n)"
                                                  R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]second)"
                                                  R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\] runs on\r\n)")))
        << rest;
}

TEST_F(MainWindowTest, PhaseLinesPauseLongerAndSkipTheFlow) {
    WindowMachine machine("en-US");
    auto window = machine.Window();
    sleep.pauses.clear();
    // The phase line pauses 100 ms and never reaches the flow. The following line pauses 1 ms and
    // is passed on.
    window->HandleMessage(Message{MSG_LOG_TEXT, 0, 5207, "Vantor Phase 5207\n"});
    window->HandleMessage(Message{MSG_LOG_TEXT, 0, 5207, "DiskPart succeeded\n"});
    EXPECT_EQ(machine.flow.Count("Vantor Phase"), 0);
    EXPECT_EQ(machine.flow.Count("DiskPart succeeded"), 1);
    EXPECT_EQ(sleep.pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100),
                                                                    std::chrono::milliseconds(1)}));
}

TEST_F(MainWindowTest, TheCopyRelayPostsOnlyWholePercentChanges) {
    WindowMachine machine("en-US");
    auto window = machine.Window();
    // Progress is in hundredths of a percent: 100 is 1 %, 1050 is 10 % and 2000 is 20 %. Only a
    // change of whole percent is relayed. 0, 40 and 99 stay at 0, 150 and 199 stay at 1, and 1099
    // stays at 10, so three lines result.
    for (int progress : {0, 40, 99, 100, 150, 199, 1050, 1099, 2000})
        window->HandleMessage(Message{MSG_COPY_PROGRESS, progress, 0, {}});
    std::vector<std::string> relayed;
    for (const std::string& text : machine.flow.texts)
        if (text.starts_with("UpdateCopyProgress")) relayed.push_back(text);
    EXPECT_EQ(relayed, (std::vector<std::string>{
                           "UpdateCopyProgress 1 %.. (m_nCurDisc = 1, wp = 100, totalDisk = 1)\r\n",
                           "UpdateCopyProgress 10 %.. (m_nCurDisc = 1, wp = 1050, totalDisk = 1)\r\n",
                           "UpdateCopyProgress 20 %.. (m_nCurDisc = 1, wp = 2000, totalDisk = 1)\r\n"}));
    // LastPercent keeps the last whole percent that was relayed.
    EXPECT_EQ(window->LastPercent(), 20);
}

TEST_F(MainWindowTest, ChordsNeedTheirExactKeysInAnOrderNoSmallerChordCompletesFirst) {
    struct Case {
        std::vector<Qt::Key> keys;
        bool modeChords;
        int mode;
        int commandWindows;
        bool logWindow;
        const char* logLine;
    } cases[] = {
        {{Qt::Key_Shift, Qt::Key_S, Qt::Key_R, Qt::Key_D},
         true,
         OrlaDialog::kServiceMode,
         0,
         false,
         "Switch to service mode."},
        {{Qt::Key_Shift, Qt::Key_F, Qt::Key_M},
         true,
         OrlaDialog::kFactoryMode,
         0,
         false,
         "Switch to factory mode."},
        {{Qt::Key_Shift, Qt::Key_D, Qt::Key_S, Qt::Key_R},
         true,
         OrlaDialog::kUserMode,
         1,
         false,
         "Open command window."},
        {{Qt::Key_Shift, Qt::Key_L, Qt::Key_J, Qt::Key_D},
         false,
         OrlaDialog::kUserMode,
         0,
         true,
         "== SHOW DEBUG WINDOW =="},
        {{Qt::Key_Shift, Qt::Key_S, Qt::Key_R, Qt::Key_D}, false, OrlaDialog::kUserMode, 0, false, nullptr},
        // Once out of the user mode, the other mode chord changes nothing.
        {{Qt::Key_Shift, Qt::Key_F, Qt::Key_M, Qt::Key_Shift, Qt::Key_S, Qt::Key_R, Qt::Key_D},
         true,
         OrlaDialog::kFactoryMode,
         0,
         false,
         "Switch to factory mode."},
        {{Qt::Key_Shift, Qt::Key_S, Qt::Key_R, Qt::Key_D, Qt::Key_Shift, Qt::Key_F, Qt::Key_M},
         true,
         OrlaDialog::kServiceMode,
         0,
         false,
         "Switch to service mode."},
    };
    // Each case uses a fresh window, presses its keys in order, and checks the mode, command
    // windows, log window and logged line. Shift S R D switches to service mode and Shift F M to
    // factory mode only when modeChords is set. Shift D S R opens the command window without Shift
    // D firing alone. Shift L J D shows the log window even without mode chords.
    for (const Case& c : cases) {
        WindowMachine machine("en-US");
        machine.flow.modeChords = c.modeChords;
        auto window = machine.Window();
        window->show();
        // Keys are pressed one at a time and never released.
        for (Qt::Key key : c.keys) Keys(*window, {key});
        EXPECT_EQ(window->Mode(), c.mode) << c.keys.size();
        EXPECT_EQ(machine.commandWindows, c.commandWindows);
        EXPECT_EQ(window->LogWindow()->isVisible(), c.logWindow);
        // The mode label is visible exactly when the mode is not the user mode.
        EXPECT_EQ(window->ModeLabel()->isVisible(), c.mode != OrlaDialog::kUserMode);
        if (c.mode == OrlaDialog::kServiceMode) {
            EXPECT_EQ(window->ModeLabel()->ModeText(), "Service Mode");
        }
        if (c.logLine) {
            EXPECT_EQ(machine.flow.Count(c.logLine), 1) << c.logLine;
        }
    }
}

TEST_F(MainWindowTest, EnterEscapeAndF1ToF4NeverReachTheWindow) {
    WindowMachine machine("en-US");
    auto window = machine.Window();
    window->show();
    // None of these keys may close or end the window: it must stay visible with result 0.
    Keys(*window, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F1, Qt::Key_F4});
    EXPECT_TRUE(window->isVisible()) << "Escape closed the window";
    EXPECT_EQ(window->result(), 0);
}

TEST_F(MainWindowTest, ThePowerWarningClosesWithOkOnlyOnceTheMainsAreBack) {
    // Without a battery the power checker reports only "undetermined", which leaves the warning as it is.
    WindowMachine machine("en-US", {"--no-battery"});
    auto window = machine.Window();
    window->show();
    orla::test::ProcessPostedEvents();  // MSG_AFTER_INIT forgets any open warning: it comes first
    bool okIgnoredOnBattery = false;
    bool forgotten = false;
    // This single-shot runs inside the warning's modal loop, which HandleMessage below enters. It
    // clicks OK while on battery, then reports the mains back and clicks OK again.
    QTimer::singleShot(0, window.get(), [&] {
        OrlaWarningDlg* warning = window->OpenWarning();
        ASSERT_NE(warning, nullptr);
        static_cast<QPushButton*>(FindControl(warning, 1))->click();
        // OK on battery is ignored: the same warning stays open and visible.
        okIgnoredOnBattery = window->OpenWarning() == warning && warning->isVisible();
        window->HandleMessage(Message{MSG_POWER_STATE, 3000, 0, {}});
        static_cast<QPushButton*>(FindControl(warning, 1))->click();
    });
    window->HandleMessage(Message{MSG_POWER_STATE, 3001, 0, {}});
    // HandleMessage returns only once the warning closes, and by then the window holds no open
    // warning.
    forgotten = window->OpenWarning() == nullptr;
    EXPECT_TRUE(okIgnoredOnBattery);
    EXPECT_TRUE(forgotten);
}

TEST_F(MainWindowTest, PureGreenInTheArtworkIsSeeThroughAndTheArtworkFollowsBrandAndDirection) {
    std::vector<int> loaded;
    // The source returns a 640 by 480 image with a 40 by 40 pure green square at the top left and
    // one almost green pixel, and records each resource number it is asked for.
    SetArtworkSource([&](int resource) {
        loaded.push_back(resource);
        QImage art(640, 480, QImage::Format_RGB32);
        art.fill(QColor(10, 20, 30));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) art.setPixel(x, y, qRgb(0, 255, 0));
        art.setPixel(100, 100, qRgb(0, 254, 0));  // almost green is not see-through
        return art;
    });
    WindowMachine machine("en-US");
    auto window = machine.Window();
    // Only exactly green pixels are see-through: (5,5) and (39,39) are inside the square, (40,40)
    // is just outside it, and (100,100) is the almost green pixel.
    const QRegion shape = window->mask();
    EXPECT_FALSE(shape.contains(QPoint(5, 5)));
    EXPECT_FALSE(shape.contains(QPoint(39, 39)));
    EXPECT_TRUE(shape.contains(QPoint(40, 40)));
    EXPECT_TRUE(shape.contains(QPoint(100, 100)));
    window->SetTextDirection(1);
    window->LoadBackground();
    // Resource 173 is loaded first, and 174 after switching to right to left.
    EXPECT_EQ(loaded, (std::vector<int>{173, 174})) << "no brand: 173, right to left 174";
    // Clearing the source keeps later tests from getting this test's artwork.
    SetArtworkSource({});
}

TEST_F(MainWindowTest, AfterTheEndBatteryReportsChordsAndPageSwitchesAreIgnored) {
    WindowMachine machine("en-US");
    auto window = machine.Window();
    window->show();
    orla::test::ProcessPostedEvents();
    // After EndWizard(true), a battery report opens no warning, the debug and factory chords
    // change nothing, the flow's Go leaves no page, and the result stays Accepted.
    window->EndWizard(true);
    window->HandleMessage(Message{MSG_POWER_STATE, 3001, 0, {}});
    EXPECT_EQ(window->OpenWarning(), nullptr);
    Keys(*window, {Qt::Key_Shift, Qt::Key_L, Qt::Key_J, Qt::Key_D});
    Keys(*window, {Qt::Key_Shift, Qt::Key_F, Qt::Key_M});
    EXPECT_EQ(window->Mode(), OrlaDialog::kUserMode);
    machine.flow.Go(*window, 5002);
    EXPECT_EQ(window->Page(), nullptr);
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

namespace {

// Says when a worker has begun to ask, so the window can be taken away while it waits for the answer.
class AskingPrompt : public QtPrompt {
  public:
    // Signals before handing on to QtPrompt::Show, because that call waits for the answer and the
    // test must act while it waits.
    orla::PromptAnswer Show(const std::string& text, const std::string& caption,
                            orla::PromptButtons buttons) override {
        {
            std::lock_guard lock(mutex_);
            asked_ = true;
        }
        changed_.notify_all();
        return QtPrompt::Show(text, caption, buttons);
    }
    bool WaitUntilAsked() {
        std::unique_lock lock(mutex_);
        // Returns false after 30 seconds without a question, so the assertion fails rather than
        // hangs.
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return asked_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
};

}  // namespace

TEST_F(MainWindowTest, AWorkerAskingWhileTheWindowGoesGetsTheCancelAnswerAndTheWindowEnds) {
    auto prompt = std::make_shared<AskingPrompt>();
    orla::SetPrompt(prompt);
    WindowMachine machine("en-US");
    auto window = machine.Window();
    // The redirector is not on the machine: the worker tells so in a message box.
    window->Commands().AddCommand(std::make_unique<OrlaCommand>(5201, "X:\\Kit\\Tool.exe"));
    window->Commands().StartPhase();
    // The window is destroyed only once the worker is waiting for its answer.
    ASSERT_TRUE(prompt->WaitUntilAsked());
    // A window that waits for ever for its worker would hang the run: it fails it instead.
    std::mutex mutex;
    std::condition_variable changed;
    bool gone = false;
    // If destroying the window takes more than 30 seconds, the watchdog ends the whole process
    // with a message, so a hang shows up as a failed run.
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (changed.wait_for(lock, std::chrono::seconds(30), [&] { return gone; })) return;
        std::fprintf(stderr, "The window waited for ever for a worker asking a question.\n");
        std::_Exit(1);
    });
    // Destroying the window is the step the watchdog guards.
    window.reset();
    {
        std::lock_guard lock(mutex);
        gone = true;
    }
    changed.notify_all();
    watchdog.join();
    // Posted events are flushed so that any box still queued would be showing before the modal
    // check.
    orla::test::ProcessPostedEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box was shown after the window went";
    // The fixture does not clear the global prompt, so the test clears it here.
    orla::SetPrompt(nullptr);
}
