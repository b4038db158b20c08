// The restore flow on the real main window: buttons, page moves, choices, the checks before anything is
// written, the chain of phases, the copy that cannot go on, the flags and the log.
#include <gtest/gtest.h>

#include <QDialog>
#include <QProgressBar>
#include <QTest>
#include <fstream>

#include "RestoreWindow.h"
#include "wizardlib/OrlaFileCopier.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/OrlaProgressDlg.h"

using namespace orla::test;
using orla::Message;
using orla::PromptAnswer;
using orla::ui::OrlaDialog;
using revald::DiskFlags;

namespace {

// One button as seen: its text, whether it is not hidden, and whether it is enabled; the defaulted
// == and the operator<< below let gtest compare vectors of them and print a mismatch.
struct Shown {
    std::string text;
    bool visible;
    bool enabled;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{\"" << s.text << "\", " << s.visible << ", " << s.enabled << "}";
}

// Always Back, Next, Cancel, in that order, matching the expected vectors.
std::vector<Shown> Buttons(const RestoreWindow& w) {
    std::vector<Shown> shown;
    for (int id : {OrlaDialog::kBack, OrlaDialog::kNext, OrlaDialog::kCancel})
        shown.push_back({w.Text(id), !w.Button(id)->isHidden(), w.Button(id)->isEnabled()});
    return shown;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Sector n of the given disk's image, 512 bytes at n * 512; the string starts zeroed, so bytes the
// file does not reach read as zero.
std::string Sector(const RestoreMachine& m, int disk, int n) {
    std::ifstream in(m.Machine().folder() / ("disks/disk" + std::to_string(disk) + ".img"), std::ios::binary);
    in.seekg(n * 512);
    std::string bytes(512, '\0');
    in.read(bytes.data(), 512);
    return bytes;
}

// Opening with in as well as out keeps the image whole, since out alone would truncate the file
// before the write.
void WriteSector(const RestoreMachine& m, int disk, int n, char fill) {
    std::fstream out(m.Machine().folder() / ("disks/disk" + std::to_string(disk) + ".img"),
                     std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(n * 512);
    const std::string bytes(512, fill);
    out.write(bytes.data(), 512);
}

}  // namespace

TEST(RestoreFlowTest, ButtonsFollowTheTableOnEveryPage) {
    RestoreMachine machine(RestoreMachineOptions().Cultures("en-US,ja-JP"));
    RestoreWindow w;
    // Two cultures open on the language page, 5000.
    ASSERT_EQ(w.window->CurrentPage(), 5000);
    // The language page chose the current language itself, so Next is open at once.
    EXPECT_EQ(Buttons(w), (std::vector<Shown>{{"", false, true}, {"OK", true, true}, {"", false, true}}));
    struct Case {
        int page;
        std::vector<Shown> buttons;
    } cases[] = {
        {5001, {{"< Back", true, true}, {"Next >", true, true}, {"Cancel", true, true}}},
        {5002, {{"< Back", true, true}, {"Next >", true, false}, {"Cancel", true, true}}},
        {5003, {{"< Back", true, true}, {"Next >", true, false}, {"Close", true, true}}},
        {5006, {{"< Back", true, false}, {"Next >", true, false}, {"Cancel", true, false}}},
        {5008, {{"< Back", true, false}, {"Next >", true, false}, {"Finish", true, true}}},
    };
    // Each page is set directly and the buttons refreshed without walking the flow, so only the
    // button table is checked.
    for (const Case& c : cases) {
        w.window->SetCurrentPage(c.page);
        w.window->UpdateButtons();
        EXPECT_EQ(Buttons(w), c.buttons) << c.page;
    }
}

// With one culture the language page is skipped, and Back is both hidden and disabled.
TEST(RestoreFlowTest, OneLanguageOpensOnTheWelcomePageWithoutBack) {
    RestoreMachine machine;
    RestoreWindow w;
    ASSERT_EQ(w.window->CurrentPage(), 5001);
    EXPECT_EQ(Buttons(w),
              (std::vector<Shown>{{"< Back", false, false}, {"Next >", true, true}, {"Cancel", true, true}}));
}

TEST(RestoreFlowTest, BackNextAndCancelMoveAsTheTableSays) {
    RestoreMachine machine(RestoreMachineOptions().Cultures("en-US,ja-JP"));
    RestoreWindow w;
    w.Click(OrlaDialog::kNext);
    EXPECT_EQ(w.window->CurrentPage(), 5001);
    w.Click(OrlaDialog::kBack);
    EXPECT_EQ(w.window->CurrentPage(), 5000);
    w.Click(OrlaDialog::kNext);
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5002);
    // Without an answer Next does nothing, even when clicked through.
    w.flow.OnNext(*w.window);
    EXPECT_EQ(w.window->CurrentPage(), 5002);
    // 1016 answers no, which leads to page 5003.
    w.ClickOnPage(1016);
    w.Click(OrlaDialog::kNext);
    EXPECT_EQ(w.window->CurrentPage(), 5003);
    w.Click(OrlaDialog::kBack);
    EXPECT_EQ(w.window->CurrentPage(), 5002);
    w.Click(OrlaDialog::kBack);
    EXPECT_EQ(w.window->CurrentPage(), 5001);
    w.Click(OrlaDialog::kCancel);
    ASSERT_TRUE(w.WaitForEnd());
    EXPECT_EQ(w.window->result(), QDialog::Rejected);
    // Cancelling before the confirm page leaves no disk cleaning script on X:.
    EXPECT_FALSE(machine.File("X:\\DiskClean.sp"));
}

TEST(RestoreFlowTest, TheContactPageEndsTheWizardWithCancel) {
    RestoreMachine machine;
    RestoreWindow w;
    w.Click(OrlaDialog::kNext);
    w.ClickOnPage(1016);
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5003);
    w.Click(OrlaDialog::kCancel);
    ASSERT_TRUE(w.WaitForEnd());
    EXPECT_EQ(w.window->result(), QDialog::Rejected);
    // After the wizard ends, all three buttons are disabled.
    for (int id : {OrlaDialog::kBack, OrlaDialog::kNext, OrlaDialog::kCancel})
        EXPECT_FALSE(w.Button(id)->isEnabled()) << id;
}

TEST(RestoreFlowTest, ChoicesAreLoggedAndTheLanguageChangesTheTexts) {
    RestoreMachine machine(RestoreMachineOptions().Cultures("en-US,ja-JP"));
    RestoreWindow w;
    // 1025 picks the second language, JP: its item 2 replaces OK at once, and on the welcome page
    // Next shows its item 3 with " >" added.
    w.ClickOnPage(1025);
    EXPECT_EQ(w.Text(OrlaDialog::kNext), "JP OK");
    w.Click(OrlaDialog::kNext);
    EXPECT_EQ(w.Text(OrlaDialog::kNext), "JP next >");
    w.Click(OrlaDialog::kNext);
    w.ClickOnPage(1016);
    w.ClickOnPage(1015);
    EXPECT_TRUE(w.Button(OrlaDialog::kNext)->isEnabled());
    // The log is still on X: at this point; the language line gives index 1 in the list, and the
    // two answers appear in the order clicked, no before yes.
    const std::string log = *machine.File("X:\\SSRD.Log");
    EXPECT_TRUE(Contains(log, "Item 1 (LangCode = JP)is selected. (base 0)")) << log;
    const size_t no = log.find("Item 1 is selected. (No)");
    const size_t yes = log.find("Item 0 is selected. (Yes)");
    ASSERT_NE(no, std::string::npos) << log;
    ASSERT_NE(yes, std::string::npos) << log;
    EXPECT_LT(no, yes);
}

TEST(RestoreFlowTest, TheSecondDiskWarningAnsweredNoWritesNothing) {
    RestoreMachine machine(RestoreMachineOptions().Extra({"--ssd", "--second-disk"}));
    // The queued No answers the second-disk warning, text 108 of the US file; the flow stays on
    // page 5002 with Next enabled, and no preflight, phase or disk event follows.
    machine.prompts->QueueAnswer(PromptAnswer::No);
    RestoreWindow w(DiskFlags{0, 1, 1});
    w.ConfirmYes();
    EXPECT_EQ(machine.prompts->Texts(), std::vector<std::string>{"Both disks are erased."});
    EXPECT_EQ(w.window->CurrentPage(), 5002);
    EXPECT_TRUE(w.Button(OrlaDialog::kNext)->isEnabled());
    // Events still queued are run before the log is read.
    ProcessPostedEvents();
    const std::string log = *machine.File("X:\\SSRD.Log");
    EXPECT_FALSE(Contains(log, "Preflight")) << log;
    EXPECT_TRUE(PhaseLines(log).empty()) << log;
    EXPECT_FALSE(machine.File("X:\\DiskClean.sp"));
    EXPECT_EQ(machine.Machine().Events(), "");
}

TEST(RestoreFlowTest, APreflightFailureIsShownAndLoggedAndNothingIsWritten) {
    // The disk case sets UP_SIZE 58000 against the 1 GB disk and expects 58001 MB, one above
    // UP_SIZE, against 1024 MB; UP_SIZE 1 gives a 1 MB system partition too small for the images.
    struct Case {
        const char* name;
        RestoreMachineOptions options;
        // A capture-free lambda converts to this function pointer; it changes the media after the
        // machine is laid out and before the window opens.
        void (*damage)(const RestoreMachine&);
        const char* problem;
    } cases[] = {
        {"damaged image", RestoreMachineOptions(),
         [](const RestoreMachine& m) {
             // 4096 bytes of 'x' replace the image, so the file exists but is no readable WIM.
             WriteFile(m.Drive('E') / "PRELOAD/BASE.WIM", std::string(4096, 'x'));
         },
         "E:\\PRELOAD\\BASE.WIM is no readable WIM: "},
        {"missing image", RestoreMachineOptions(),
         [](const RestoreMachine& m) { std::filesystem::remove(m.Drive('E') / "PRELOAD/BASE.WIM"); },
         "The recovery media holds no E:\\PRELOAD\\BASE.WIM."},
        {"disk too small", RestoreMachineOptions().UpSizeMb(58000), [](const RestoreMachine&) {},
         "Disk 0 holds 1024 MB, but the new partitions need 58001 MB."},
        {"system partition too small for the image", RestoreMachineOptions().UpSizeMb(1),
         [](const RestoreMachine&) {}, "The new system partition of 1 MB cannot hold the recovery images: "},
    };
    // Each case builds its own machine and window; w is declared after machine, so it is destroyed
    // first, and Cancel has already closed it before the next case starts.
    for (const Case& c : cases) {
        RestoreMachine machine(c.options);
        c.damage(machine);
        RestoreWindow w;
        w.ConfirmYes();
        // Exactly one box, opening with the problem and closing with the fixed sentence that
        // nothing was changed.
        ASSERT_EQ(machine.prompts->Texts().size(), 1u) << c.name;
        const std::string box = machine.prompts->Texts()[0];
        EXPECT_TRUE(box.starts_with(c.problem)) << c.name << ": " << box;
        EXPECT_TRUE(box.ends_with("\n\nThe restore has not started; nothing on the disks has been changed."))
            << box;
        EXPECT_EQ(w.window->CurrentPage(), 5002) << c.name;
        EXPECT_EQ(Buttons(w), (std::vector<Shown>{
                                  {"< Back", true, true}, {"Next >", true, true}, {"Cancel", true, true}}))
            << c.name;
        ProcessPostedEvents();
        const std::string log = *machine.File("X:\\SSRD.Log");
        EXPECT_TRUE(Contains(log, std::string("Preflight failed: ") + c.problem)) << c.name << ":\n" << log;
        EXPECT_TRUE(PhaseLines(log).empty()) << c.name;
        // None of these scripts exists on X:.
        for (const char* script : {"X:\\DiskClean.sp", "X:\\UpCreation.sp", "X:\\Pathch.cmd"})
            EXPECT_FALSE(machine.File(script)) << c.name << " " << script;
        EXPECT_EQ(machine.Machine().Events(), "") << c.name;
        w.Click(OrlaDialog::kCancel);
        EXPECT_TRUE(w.WaitForEnd()) << c.name;
    }
}

TEST(RestoreFlowTest, TheChainRunsItsPhasesInOrderAndLeavesTheFlagsOfItsModes) {
    // chord holds keys pressed before confirming; in the cases Shift F M leads to the factory flag
    // and a Close button, Shift S R D to the service flag.
    struct Case {
        const char* mediaMode;
        std::vector<Qt::Key> chord;
        DiskFlags disks;
        std::vector<int> phases;
        std::vector<std::pair<const char*, std::optional<std::string>>> files;
        const char* finish;
        QDialog::DialogCode result;
    } cases[] = {
        {"RP",
         {},
         {0, 0, 0},
         {5203, 5207, 5208, 5209, 5217},
         {{"Z:\\SYSTEM.SAV\\UTIL\\SSRD.FLG", std::nullopt},
          {"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG", "SSRD_USER"},
          {"Z:\\System.sav\\Flags\\SSRD_US.FLG", ""},
          {"Z:\\SYSTEM.SAV\\Util\\SSD.FLG", std::nullopt},
          // The interpreter keeps the blank before the redirection and the one after it.
          {"Z:\\SYSTEM.SAV\\UTIL\\RP.FLG", "RP  \r\n"},
          {"Z:\\SYSTEM.SAV\\Flags\\RImage.flg", "DISABLE RP  \r\n"},
          {"Z:\\SYSTEM.SAV\\bbv\\RunTK2.cmd", "EXIT /B 0\r\n"}},
         "Finish",
         QDialog::Accepted},
        {"SSRD",
         {},
         {0, 1, 0},
         {5203, 5207, 5208, 5209, 5211, 5212, 5214, 5217},
         {{"Z:\\SYSTEM.SAV\\UTIL\\SSRD.FLG", "SSRD"},
          {"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG", "SSRD_USER"},
          {"Z:\\SYSTEM.SAV\\Util\\SSD.FLG", "SSD+HDD"},
          {"Z:\\SYSTEM.SAV\\UTIL\\RP.FLG", std::nullopt},
          {"Z:\\SYSTEM.SAV\\UTIL\\MRKORLACD.vbs", std::nullopt},
          {"Z:\\SYSTEM.SAV\\bbv\\RunTK2.cmd", "EXIT /B 0\r\n"},
          {"Z:\\SYSTEM.SAV\\UTIL\\STUIA.FLG", std::nullopt}},
         "Finish",
         QDialog::Accepted},
        {"SSRD",
         {Qt::Key_Shift, Qt::Key_F, Qt::Key_M},
         {0, 0, 0},
         {5203, 5207, 5208, 5209, 5211, 5212, 5214, 5217},
         {{"Z:\\SYSTEM.SAV\\Flags\\SSRD_FACT.FLG", "SSRD_FACT"},
          {"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG", std::nullopt}},
         "Close",
         QDialog::Rejected},
        {"SSRD",
         {Qt::Key_Shift, Qt::Key_S, Qt::Key_R, Qt::Key_D},
         {0, 0, 0},
         {5203, 5207, 5208, 5209, 5211, 5212, 5214, 5217},
         // Finish in service mode runs the service flag (5220) through the interpreter.
         {{"Z:\\SYSTEM.SAV\\Flags\\SSRD_SERV.FLG", "SSRD_SERV"},
          {"Z:\\SYSTEM.SAV\\UTIL\\STUIA.FLG", "STUIA \r\n"}},
         "Finish",
         QDialog::Accepted},
    };
    for (const Case& c : cases) {
        // Mode and chord length tell the cases apart, as in "SSRD 3" and "SSRD 4".
        const std::string name = std::string(c.mediaMode) + " " + std::to_string(c.chord.size());
        RestoreMachine machine(RestoreMachineOptions().Mode(c.mediaMode));
        // Distinct fillings A, B and C let the sector checks below tell zeroed, copied and
        // restored sectors apart.
        WriteSector(machine, 0, 0, 'A');
        WriteSector(machine, 0, 1, 'B');
        WriteSector(machine, 0, 2, 'C');
        RestoreWindow w(c.disks);
        for (Qt::Key key : c.chord)
            QTest::keyPress(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get(), key);
        w.ConfirmYes();
        // On a timeout the message names the page reached and the log the window shows.
        ASSERT_TRUE(w.WaitForPage(5008)) << name << ": still on " << w.window->CurrentPage() << "\n"
                                         << w.LogShown();
        // The log began on X:, went on on Z: with every earlier entry first, and moved into the restored
        // system.
        const std::optional<std::string> early = machine.File("X:\\SSRD.Log");
        const std::optional<std::string> log = machine.File("Z:\\System.sav\\Logs\\SSRD.log");
        ASSERT_TRUE(early && log) << name;
        EXPECT_FALSE(machine.File("Z:\\SSRD.Log")) << name;
        // Entries are compared without time stamps and line ends, and those of the X: log must be
        // a prefix of the final log's.
        const std::vector<std::string> earlyEntries = LogEntries(*early);
        const std::vector<std::string> entries = LogEntries(*log);
        ASSERT_GE(entries.size(), earlyEntries.size()) << name;
        EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + earlyEntries.size()),
                  earlyEntries)
            << name;
        EXPECT_TRUE(
            Contains(*log, "Has1stSSD=" + std::to_string(c.disks.has1stSsd) + ", Has2ndHdd=0, IsHDDSwap=0"));
        EXPECT_TRUE(Contains(*log, "Preflight passed: ")) << name;
        // 200 is the default upSizeMb.
        EXPECT_TRUE(Contains(*log, "UP_SIZE=200")) << name;

        // The copied image equals the one on the media byte for byte.
        EXPECT_EQ(machine.File("Z:\\System Recovery\\Preload\\BASE.WIM"),
                  machine.File("E:\\PRELOAD\\BASE.WIM"));
        EXPECT_EQ(w.Text(OrlaDialog::kCancel), c.finish) << name;
        w.Click(OrlaDialog::kCancel);
        ASSERT_TRUE(w.WaitForEnd()) << name;
        EXPECT_EQ(w.window->result(), c.result) << name;
        // log was read at page 5008, before Finish, so the phase list leaves out anything logged
        // later; the files below are read after the window has gone, which is why STUIA.FLG from
        // Finish is there.
        EXPECT_EQ(PhaseLines(*log), c.phases) << name;
        for (const auto& [path, content] : c.files)
            EXPECT_EQ(machine.File(path), content) << name << " " << path;

        // The disk was cleaned (the first MiB zeroed). SSRD media keep the table with the system partition
        // in sector 2 and bring it back at the end, and keep the one with the SDV partition in sector 1;
        // other media copy no sector.
        const bool ssrd = std::string(c.mediaMode) == "SSRD";
        const std::string zero(512, '\0');
        // The cleaning zeroes this sector, so non-zero content here was written after it.
        EXPECT_NE(Sector(machine, 0, 0), zero) << name;
        EXPECT_EQ(Sector(machine, 0, 2), ssrd ? Sector(machine, 0, 0) : zero) << name;
        if (ssrd)
            EXPECT_NE(Sector(machine, 0, 1), Sector(machine, 0, 0)) << name;
        else
            EXPECT_EQ(Sector(machine, 0, 1), zero) << name;
        // InstantSleep records every pause; the chain must ask for exactly one of one second.
        EXPECT_TRUE(std::count(machine.sleep.pauses.begin(), machine.sleep.pauses.end(),
                               std::chrono::milliseconds(1000)) == 1)
            << name;
    }
}

TEST(RestoreFlowTest, TooLittleSpaceOnZNamesTheFiguresAndLeavesCancel) {
    // A 1 MB Z: is too small to hold a copy of the images.
    RestoreMachine machine(RestoreMachineOptions().ZMb(1));
    RestoreWindow w;
    w.ConfirmYes();
    // An enabled Cancel is the sign that the restore has stopped.
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Button(OrlaDialog::kCancel)->isEnabled(); }))
        << w.LogShown();
    const std::uint64_t wim = std::filesystem::file_size(machine.Drive('E') / "PRELOAD/BASE.WIM");
    // The need is the image size rounded up to whole MiB: 1048577 bytes give (1048577 + 1048575)
    // >> 20 = 2.
    const std::string text =
        "Not enough free space on Z: for the recovery images: " +
        std::to_string((wim + (1 << 20) - 1) >> 20) +
        " MB are needed, 1 MB are free. The restore cannot go on; press Cancel to end it.";
    EXPECT_EQ(machine.prompts->Texts(), std::vector<std::string>{text});
    EXPECT_EQ(w.window->CurrentPage(), 5006);
    // Only Cancel is left enabled on the progress page 5006, and no copy is running.
    EXPECT_EQ(Buttons(w),
              (std::vector<Shown>{{"< Back", true, false}, {"Next >", true, false}, {"Cancel", true, true}}));
    EXPECT_FALSE(w.window->IsCopying());
    w.Click(OrlaDialog::kCancel);
    ASSERT_TRUE(w.WaitForEnd());
    EXPECT_EQ(w.window->result(), QDialog::Rejected);
    // The log has moved to Z:, as it does on page 5006 from step 2, and the line ends with CR LF;
    // phase 5217 never ran.
    const std::string log = *machine.File("Z:\\SSRD.Log");
    EXPECT_TRUE(Contains(log, text + "\r\n")) << log;
    EXPECT_FALSE(Contains(log, "Vantor Phase 5217"));
}

TEST(RestoreFlowTest, ACopyThatGaveUpShowsWhyAndLeavesCancel) {
    RestoreMachine machine;
    // An image already in the destination is never overwritten, so the copy fails; the retry is refused.
    WriteFile(machine.Drive('Z') / "System Recovery/Preload/BASE.WIM", "old");
    // Cancel answers the retry box, the first of the two recorded.
    machine.prompts->QueueAnswer(PromptAnswer::Cancel);
    RestoreWindow w;
    w.ConfirmYes();
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Button(OrlaDialog::kCancel)->isEnabled(); }))
        << w.LogShown();
    const std::vector<std::string> texts = machine.prompts->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].starts_with("Copy File Fails")) << texts[0];
    // The second box quotes the copy error after a blank line.
    EXPECT_TRUE(
        texts[1].starts_with("The recovery images could not be copied to Z:. The restore cannot go on; "
                             "press Cancel to end it.\n\nCopy File Fails: E:\\PRELOAD\\BASE.WIM to "
                             "Z:\\System Recovery\\Preload\\BASE.WIM: "))
        << texts[1];
    EXPECT_FALSE(w.window->IsCopying());
    EXPECT_EQ(w.window->CurrentPage(), 5006);
    w.Click(OrlaDialog::kCancel);
    ASSERT_TRUE(w.WaitForEnd());
    EXPECT_EQ(w.window->result(), QDialog::Rejected);
}

TEST(RestoreFlowTest, AWindowThatGoesDuringTheCopyWaitsForTheCopierFirst) {
    RestoreMachine machine;
    RestoreWindow w;
    // The copier is started by hand on the welcome page and the window is destroyed while it runs;
    // the full image on Z: shows that the destructor let the copy finish.
    w.window->StartCopier(std::make_unique<OrlaFileCopier>(
        w.window->Target(), "E:\\PRELOAD\\*.WIM", "Z:\\System Recovery\\Preload\\", 1, OrlaProgram::Restore));
    EXPECT_TRUE(w.window->IsCopying());
    w.window.reset();
    EXPECT_EQ(machine.File("Z:\\System Recovery\\Preload\\BASE.WIM"), machine.File("E:\\PRELOAD\\BASE.WIM"));
}

TEST(RestoreFlowTest, ImagingLinesMoveTheProgressPageOnlyWhileTheImageIsApplied) {
    RestoreMachine machine;
    RestoreWindow w;
    // On the progress page at step 2 during phase 5209, an imaging line moves neither the step nor
    // the bar.
    w.window->SetCurrentPage(5006);
    w.window->SetProgressStep(2);
    w.window->ShowCurrentPage();
    auto* page = dynamic_cast<orla::ui::OrlaProgressDlg*>(w.window->Page());
    ASSERT_TRUE(page);
    auto* bar = static_cast<QProgressBar*>(orla::ui::FindControl(page, 1034));
    w.window->Commands().SetPhaseId(5209);
    w.window->HandleMessage(Message{MSG_LOG_TEXT, 0, 0, "Image, 40%, Restore Processing\r\n"});
    ProcessPostedEvents();
    EXPECT_EQ(page->GetCurrentStep(), 2);
    EXPECT_NE(bar->value(), 40);

    // In phase 5217 the line that starts Image.exe moves the page to step 3, and from then on the
    // bar follows each percentage, down as well as up.
    w.window->Commands().SetPhaseId(5217);
    w.window->HandleMessage(Message{MSG_LOG_TEXT, 0, 0, "%SystemDrive%\\KOLA-TOOL\\Image.exe /restore ..."});
    EXPECT_EQ(page->GetCurrentStep(), 3);
    w.window->HandleMessage(Message{MSG_LOG_TEXT, 0, 0, "Image, 40%, Restore Processing\r\n"});
    ProcessPostedEvents();
    EXPECT_EQ(bar->value(), 40);
    w.window->HandleMessage(Message{MSG_LOG_TEXT, 0, 0, "Image, 0%, Restore Processing\r\n"});
    ProcessPostedEvents();
    EXPECT_EQ(bar->value(), 0);
}

// Each case sets page and step before showing the page; the log stays on X: until page 5006
// reaches step 2, and the finish page has no log file.
TEST(RestoreFlowTest, TheLogFileFollowsThePageAndTheProgressStep) {
    RestoreMachine machine;
    RestoreWindow w;
    struct Case {
        int page;
        int step;
        const char* file;
    } cases[] = {{5000, 1, "X:\\SSRD.Log"},
                 {5001, 1, "X:\\SSRD.Log"},
                 {5003, 2, "X:\\SSRD.Log"},
                 {5006, 1, "X:\\SSRD.Log"},
                 {5006, 2, "Z:\\SSRD.Log"},
                 {5006, 3, "Z:\\SSRD.Log"},
                 {5008, 3, ""}};
    for (const Case& c : cases) {
        w.window->SetCurrentPage(c.page);
        w.window->SetProgressStep(c.step);
        w.window->ShowCurrentPage();
        EXPECT_EQ(w.flow.LogFile(*w.window), c.file) << c.page << " " << c.step;
    }
}
