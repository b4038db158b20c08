// The creator's flow on the real main window: buttons, the checks before the stick is formatted, the chain
// of phases, the copy, the stopped build, where the log goes, device changes and the shell's AutoPlay.
#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>

#include "CreatorWindow.h"
#include "creator/OrlaMediaSelectDlg.h"
#include "platform/DeviceWatch.h"
#include "platform/Files.h"
#include "platform/NamedMessages.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/OrlaProgressDlg.h"

using namespace orla::test;
using orla::PromptAnswer;
using orla::ui::OrlaDialog;

namespace {

// One button as the user sees it: its caption, whether it is shown and whether it can be clicked.
struct Shown {
    std::string text;
    bool visible;
    bool enabled;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{\"" << s.text << "\", " << s.visible << ", " << s.enabled << "}";
}

// Returns Back, Next and Cancel in that order; index 2 is the Cancel slot, whose caption reads
// "Finish" on the done page.
std::vector<Shown> Buttons(const CreatorWindow& w) {
    std::vector<Shown> shown;
    for (int id : {OrlaDialog::kBack, OrlaDialog::kNext, OrlaDialog::kCancel})
        shown.push_back({w.Text(id), !w.Button(id)->isHidden(), w.Button(id)->isEnabled()});
    return shown;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// These texts must match the message boxes exactly; the split literals join into one sentence, and
// the format question ends with a newline.
const std::string kNoStick =
    "No removable(USB) drives detected. You must have one USB flash disk with at least 8GB on the computer "
    "to "
    "run this utility.";
const std::string kNoSource = "The source drive does not contain the Orla Recovery Image.";
const std::string kTooSmall =
    "The selected removable drive does not have enough space. Please insert or select a larger disk.";
const std::string kFormatE = "Do you want to format drive E:?\n";

// From the welcome menu to the progress page: Next, Next, Yes.
void StartBuild(CreatorWindow& w) {
    w.Click(OrlaDialog::kNext);
    // The pages seen in these tests: 5002 is the welcome menu, 5003 the media page, 5011 the
    // progress page and 5014 the done page; an ASSERT here only leaves StartBuild, not the calling
    // test.
    ASSERT_EQ(w.window->CurrentPage(), 5003);
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5011);
}

}  // namespace

TEST(CreatorFlowTest, ButtonsFollowTheTableOnEveryPage) {
    CreatorTestMachine machine;
    CreatorWindow w;
    ASSERT_EQ(w.window->CurrentPage(), 5002);
    EXPECT_EQ(w.window->windowTitle().toStdString(), "Flarel");
    struct Case {
        int page;
        std::vector<Shown> buttons;
    } cases[] = {
        {5002, {{"< Back", false, true}, {"Next >", true, true}, {"Cancel", true, true}}},
        // 5003 keeps the enabled states 5002 left; its page then decides Next.
        {5003, {{"< Back", true, true}, {"Next >", true, true}, {"Cancel", true, true}}},
        {5011, {{"< Back", true, false}, {"Next >", true, false}, {"Cancel", true, false}}},
        {5014, {{"< Back", false, false}, {"Next >", false, false}, {"Finish", true, true}}},
    };
    // The page is set directly and the buttons refreshed without navigating, so the rows have to
    // stay in this order: 5003 depends on what 5002 left behind.
    for (const Case& c : cases) {
        w.window->SetCurrentPage(c.page);
        w.window->UpdateButtons();
        EXPECT_EQ(Buttons(w), c.buttons) << c.page;
    }
}

// Each case builds a fresh machine and queues No so that a format question would be declined; the
// boxes are expected with the title "Flarion" and an exclamation icon, and an empty calls list
// means no builder was started.
TEST(CreatorFlowTest, NextRefusesWithTheCheckTextsAndStays) {
    struct Case {
        const char* name;
        int stickMb;
        std::function<void(const CreatorTestMachine&)> prepare;
        int page;  // where Next is pressed
        std::vector<std::string> boxes;
    } cases[] = {
        {"no stick", 8192, [](const CreatorTestMachine& m) { m.SetMedium('E', false); }, 5002, {kNoStick}},
        {"no source",
         8192,
         [](const CreatorTestMachine& m) { std::filesystem::remove(m.Drive('D') / "PRELOAD/BASE.WIM"); },
         5003,
         {kNoSource}},
        {"one MB below the limit", 7599, {}, 5003, {kTooSmall}},
        {"at the limit, No to the question", 7600, {}, 5003, {kFormatE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreatorTestMachine machine(c.stickMb);
        if (c.prepare) c.prepare(machine);
        machine.prompts->QueueAnswer(PromptAnswer::No);
        CreatorWindow w;
        // The media page is reached with one Next; a case whose page is 5002 presses Next on the
        // welcome menu itself.
        if (c.page == 5003) w.Click(OrlaDialog::kNext);
        ASSERT_EQ(w.window->CurrentPage(), c.page);
        w.Click(OrlaDialog::kNext);
        EXPECT_EQ(w.window->CurrentPage(), c.page);
        std::vector<orla::PromptRecorder::Box> expected;
        for (const std::string& text : c.boxes)
            expected.push_back({text, "Flarion", orla::PromptIcon::Exclamation});
        EXPECT_EQ(machine.prompts->Boxes(), expected);
        EXPECT_TRUE(w.calls.empty());
    }
}

TEST(CreatorFlowTest, TheRequiredSizePlusReserveDecidesAboveTheFixedLimit) {
    // 7300 MB of images need 7800 MB: a stick of 7799 MB is refused, one of 7800 MB asked about.
    for (auto [stickMb, expected] : {std::pair{7799, kTooSmall}, std::pair{7800, kFormatE}}) {
        CreatorTestMachine machine(stickMb);
        // 7300ull << 20 bytes is 7300 MiB; both sticks are above the fixed 7600 MB limit, so only
        // the required size plus the reserve can tell them apart.
        std::filesystem::resize_file(machine.Drive('D') / "PRELOAD/BASE.WIM", 7300ull << 20);
        machine.prompts->QueueAnswer(PromptAnswer::No);
        CreatorWindow w;
        w.Click(OrlaDialog::kNext);
        w.Click(OrlaDialog::kNext);
        EXPECT_EQ(machine.prompts->Texts(), std::vector<std::string>{expected}) << stickMb;
        EXPECT_EQ(w.window->CurrentPage(), 5003);
    }
}

// The empty slot has no medium, and a drive without a medium reports a capacity of 0, so the
// preselected E: fails the size check until H: is chosen.
TEST(CreatorFlowTest, AnEmptyCardReaderSlotListedFirstIsPreselectedUntilTheStickIsChosen) {
    CreatorTestMachine machine;
    // The slot takes E: and the stick moves to H:.
    machine.Change([](orla::IniFile& ini) {
        ini.Set("drive.H", "type", "removable");
        // H: takes over E:'s path, so the source stick's contents show up under the new letter.
        ini.Set("drive.H", "path", ini.GetOr("drive.E", "path", ""));
        ini.Set("drive.H", "size_mb", "8192");
        ini.Set("drive.E", "media", "0");
    });
    CreatorWindow w;
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5003);
    QComboBox* targets = w.Combo(mediant::OrlaMediaSelectDlg::kTargets);
    ASSERT_EQ(targets->count(), 2);
    EXPECT_EQ(targets->itemText(0).toStdString(), "E:");
    EXPECT_EQ(targets->itemText(1).toStdString(), "H:");
    EXPECT_EQ(targets->currentIndex(), 0);
    w.Click(OrlaDialog::kNext);
    EXPECT_EQ(machine.prompts->Texts(), std::vector<std::string>{kTooSmall});
    targets->setCurrentIndex(1);
    machine.prompts->QueueAnswer(PromptAnswer::Yes);
    w.Click(OrlaDialog::kNext);
    EXPECT_EQ(w.window->CurrentPage(), 5011);
    // Answering Yes to the format question starts the first builder, FormatUFD, aimed at the
    // chosen drive.
    ASSERT_EQ(w.CallNames(), std::vector<std::string>{"FormatUFD"});
    EXPECT_EQ(w.calls[0].build.targetDrive, "H:");
}

// Cancelling before any build ends the dialog as Rejected and calls no builder.
TEST(CreatorFlowTest, BackReturnsToTheWelcomeMenuAndCancelEndsTheWizard) {
    CreatorTestMachine machine;
    CreatorWindow w;
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5003);
    w.Click(OrlaDialog::kBack);
    EXPECT_EQ(w.window->CurrentPage(), 5002);
    w.Click(OrlaDialog::kCancel);
    ASSERT_TRUE(w.WaitForEnd());
    EXPECT_EQ(w.window->result(), QDialog::Rejected);
    EXPECT_TRUE(w.calls.empty());
}

TEST(CreatorFlowTest, TheActionTableDrivesTheBuildersInOrderThenCopiesAndFinishes) {
    // The extra option is passed to the made machine; the build settings below are taken from the
    // first call, FormatUFD.
    CreatorTestMachine machine(8192, {"--recovery-label", "RECOVERY_DATA"});
    CreatorWindow w;
    StartBuild(w);
    EXPECT_EQ(machine.prompts->Texts(), std::vector<std::string>{kFormatE});
    const mediant::BuildSettings& build = w.calls.at(0).build;
    EXPECT_EQ(build.targetDrive, "E:");
    EXPECT_EQ(build.sourceRoot, "D:");
    EXPECT_EQ(build.toolsRoot, "F:");
    EXPECT_EQ(build.size.discs, 1);
    auto* progress = dynamic_cast<orla::ui::OrlaProgressDlg*>(w.window->Page());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetCurrentStep(), 1);
    // Each phase's end starts the next builder; 5226 goes on through 5228 by itself.
    const std::pair<int, const char*> chain[] = {{5226, "PreImgEnv"},     {5232, "RestoreBoot"},
                                                 {5229, "UpdateBootImg"}, {5233, "CaptureBoot"},
                                                 {5231, "FinshBootImg"},  {5234, "MakeUserSel"}};
    // Each phase end is posted and processed before the next one, and the expected builder has to
    // be the latest call.
    for (auto [phase, builder] : chain) {
        w.Post(MSG_PHASE_DONE, phase);
        ProcessPostedEvents();
        EXPECT_EQ(w.calls.back().name, builder) << phase;
    }
    // FormatUFD plus the six builders in the chain.
    EXPECT_EQ(w.CallNames().size(), 7u);
    progress = dynamic_cast<orla::ui::OrlaProgressDlg*>(w.window->Page());
    EXPECT_EQ(progress->GetCurrentStep(), 2);
    // 5230: the images are copied by the real copier to the stick.
    w.Post(MSG_PHASE_DONE, 5230);
    // The copy is real, so the test waits for the done page rather than for one round of events.
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.window->CurrentPage() == 5014; }));
    EXPECT_TRUE(orla::PathExists("E:\\Preload\\Base.wim"));
    EXPECT_EQ(Buttons(w), (std::vector<Shown>{
                              {"< Back", false, false}, {"Next >", false, false}, {"Finish", true, true}}));
    // On the done page the Cancel slot is Finish, and clicking it ends the dialog as Accepted.
    w.Click(OrlaDialog::kCancel);
    ASSERT_TRUE(w.WaitForEnd());
    EXPECT_EQ(w.window->result(), QDialog::Accepted);
}

// Each case stops the build in a different way; the failures map makes the named builder return
// that error when it is called.
TEST(CreatorFlowTest, AStoppedBuildSaysWhyAndLeavesOnlyCancel) {
    struct Case {
        const char* name;
        std::map<std::string, orla::Status> failures;
        std::function<void(CreatorWindow&)> stop;
        std::string box;  // empty: the builder showed its own
        std::string logged;
    } cases[] = {
        {"a script recorded an error",
         {},
         [](CreatorWindow& w) { w.Post(MSG_PHASE_DONE, 5236); },
         "Error Script Command!",
         "The build stopped: Error Script Command!"},
        {"the stick is full",
         {},
         // 8000 MB needed: the high and low 32 bits of 0x1F4000000 bytes.
         [](CreatorWindow& w) { w.Post(MSG_COPY_NOSPACE, 1, 0xF4000000); },
         "",
         "8000 MB are needed"},
        {"the copy failed",
         {},
         [](CreatorWindow& w) { w.Post(MSG_COPY_FAILED, 0, 0, "BASE.WIM: read error"); },
         "",
         "BASE.WIM: read error"},
        {"a builder failed",
         {{"PreImgEnv", orla::Error{"PreImgEnv.cmd cannot be written"}}},
         [](CreatorWindow& w) { w.Post(MSG_PHASE_DONE, 5226); },
         "",
         "The build stopped: PreImgEnv.cmd cannot be written"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreatorTestMachine machine;
        CreatorWindow w(c.failures);
        StartBuild(w);
        // A stop may itself start one more call, as when posting 5226 calls the failing PreImgEnv;
        // that is why only stoppedAt >= called is required.
        const size_t called = w.calls.size();
        c.stop(w);
        ProcessPostedEvents();
        EXPECT_TRUE(w.flow.Stopped());
        EXPECT_TRUE(Contains(w.LogShown(), c.logged)) << w.LogShown();
        if (!c.box.empty()) {
            EXPECT_EQ(machine.prompts->Texts().back(), c.box);
        }
        // Only the Cancel slot is checked; it has to stay shown and enabled so the user can leave.
        EXPECT_EQ(Buttons(w)[2], (Shown{"Cancel", true, true}));
        // Nothing goes on after the stop, not even a late phase end.
        const size_t stoppedAt = w.calls.size();
        w.Post(MSG_PHASE_DONE, 5232);
        EXPECT_EQ(w.calls.size(), stoppedAt);
        EXPECT_GE(stoppedAt, called);
        w.Click(OrlaDialog::kCancel);
        ASSERT_TRUE(w.WaitForEnd());
        EXPECT_EQ(w.window->result(), QDialog::Rejected);
    }
}

// Before step two the log goes to X:; once 5226 has ended, the same calls name C:, and the done
// page names no file.
TEST(CreatorFlowTest, TheLogGoesToXThenToCFromStepTwoAndNowhereOnTheDonePage) {
    CreatorTestMachine machine;
    CreatorWindow w;
    EXPECT_EQ(w.flow.LogFile(*w.window), "X:\\SSRD.Log");
    w.Click(OrlaDialog::kNext);
    EXPECT_EQ(w.flow.LogFile(*w.window), "X:\\SSRD.Log");
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5011);
    EXPECT_EQ(w.flow.LogFile(*w.window), "X:\\SSRD.Log");
    w.Post(MSG_PHASE_DONE, 5226);
    ProcessPostedEvents();
    EXPECT_EQ(w.flow.LogFile(*w.window), "C:\\SSRD.Log");
    // The file begun at step 2 carries the whole log so far.
    w.window->LogText("On the system drive.");
    // The file on C: has to hold lines written while the log still went to X:, including the
    // earlier Next press.
    const std::string log = ReadFile(machine.Drive('C') / "SSRD.Log");
    EXPECT_TRUE(Contains(log, "Next button is pressed.")) << log;
    EXPECT_TRUE(Contains(log, "On the system drive.")) << log;
    w.window->SetCurrentPage(5014);
    EXPECT_EQ(w.flow.LogFile(*w.window), "");
}

// Progress is in hundredths of a percent; for disc 2 of 2 at 5000, 100 for disc 1 plus 50 gives
// 150, and spread over 2 discs that is 75; with a spread of 0 the 150 is kept.
TEST(CreatorFlowTest, CopyProgressIsSpreadOverTheSourceDiscsAndLogsOneDisc) {
    struct Case {
        std::intptr_t progress;
        int disc, spread, percent;
    } cases[] = {
        {5050, 1, 1, 50},   // one disc: wParam / 100
        {2900, 1, 1, 29},   // exact where (29 / 100) × 100 in floating point falls short
        {9999, 1, 1, 99},   // truncated, never rounded up
        {5000, 2, 2, 75},   // the second of two discs half done
        {5000, 2, 0, 150},  // without a spread the hundreds of the earlier discs stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(orla::ui::OverallCopyPercent(c.progress, c.disc, c.spread), c.percent)
            << c.progress << " " << c.disc << " " << c.spread;

    CreatorTestMachine machine;
    CreatorWindow w;
    StartBuild(w);
    // There is one source disc, so 4200 becomes 42 percent, and the log line records the disc, the
    // raw wParam and the disc count.
    w.Post(MSG_COPY_PROGRESS, 4200);
    EXPECT_EQ(w.window->LastPercent(), 42);
    EXPECT_TRUE(
        Contains(w.LogShown(), "UpdateCopyProgress 42 %.. (m_nCurDisc = 1, wp = 4200, totalDisk = 1)"))
        << w.LogShown();
}

// The device watch posts from its own thread, so each change is waited for in events, not checked
// right away.
TEST(CreatorFlowTest, TheMediaPageFollowsTheStickComingAndGoing) {
    CreatorTestMachine machine;
    CreatorWindow w;
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5003);
    ASSERT_TRUE(w.Button(OrlaDialog::kNext)->isEnabled());
    machine.SetMedium('E', false);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !w.Button(OrlaDialog::kNext)->isEnabled(); }));
    // With the medium gone the target list has no selection, which is why Next is disabled.
    EXPECT_EQ(w.Combo(mediant::OrlaMediaSelectDlg::kTargets)->currentIndex(), -1);
    machine.SetMedium('E', true);
    EXPECT_TRUE(ProcessEventsUntil([&] { return w.Button(OrlaDialog::kNext)->isEnabled(); }));
    EXPECT_EQ(w.Combo(mediant::OrlaMediaSelectDlg::kTargets)->currentText().toStdString(), "E:");
    EXPECT_TRUE(ProcessEventsUntil([&] { return Contains(w.LogShown(), "Disk is inserted"); }));
}

// The registered AutoPlay message is answered 1, while an unknown phase end is answered 0 and
// leaves the welcome page as it was.
TEST(CreatorFlowTest, TheShellsAutoPlayQuestionIsAnsweredOneBeforeAnythingElse) {
    CreatorTestMachine machine;
    CreatorWindow w;
    const unsigned autoPlay = orla::RegisterWindowMessage("QueryCancelAutoPlay");
    EXPECT_GE(autoPlay, orla::kFirstNamedMessage);
    EXPECT_EQ(w.window->HandleMessage(orla::Message{autoPlay, 0, 0, {}}), 1);
    EXPECT_EQ(w.window->HandleMessage(orla::Message{MSG_PHASE_DONE, 9999, 0, {}}), 0);
    EXPECT_EQ(w.window->CurrentPage(), 5002);
}
