/*
 * Runs the creator's wizard in an OrlaDialog through the language page 5000, the welcome menu
 * 5002, the media selection 5003, the progress page 5011 and the done page 5014. Next on 5002 and
 * 5003 runs the checks, the last of which asks whether to format the target. StartBuild then moves
 * to 5011 and calls the first builder. Each finished phase arrives in OnPhaseDone, which starts
 * the builder assigned to it, and phase 5230 starts the image copy, whose end in OnCopyDone shows
 * 5014. build_ carries the choices and sizes through all of this; stopped_, once Stop sets it,
 * halts the phase chain, and only then does Cancel end the wizard from 5011.
 */
#include "CreatorFlow.h"

#include <chrono>

#include "CVantorApp.h"
#include "CreatorChecks.h"
#include "OrlaMediaSelectDlg.h"
#include "OrlaWelcomeMenuDlg.h"
#include "platform/Drives.h"
#include "platform/Prompt.h"
#include "wizardlib/DriveScan.h"
#include "wizardlib/ImagingToolLines.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/OrlaFileCopier.h"
#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/OrlaResStrManager.h"
#include "wizardlib/ui/JButton.h"
#include "wizardlib/ui/OrlaLangDlg.h"
#include "wizardlib/ui/OrlaPageManager.h"
#include "wizardlib/ui/OrlaProgressDlg.h"

namespace mediant {

namespace {

using orla::ui::ButtonRow;
using orla::ui::OrlaDialog;

// The X: log is used until the build passes its first step, the C: log after that (see LogFile).
constexpr const char* kEarlyLog = "X:\\SSRD.Log";
constexpr const char* kSystemLog = "C:\\SSRD.Log";

orla::ui::OrlaProgressDlg* ProgressPage(const OrlaDialog& window) {
    return dynamic_cast<orla::ui::OrlaProgressDlg*>(window.Page());
}

// The checks' refusals and question: caption "Flarion", exclamation icon.
orla::PromptAnswer Check(const std::string& text, orla::PromptButtons buttons = orla::PromptButtons::Ok) {
    return orla::CurrentPrompt().ShowWithIcon(text, kCheckCaption, buttons, orla::PromptIcon::Exclamation);
}

bool SomeRemovableDriveHasMedium() {
    // A drive counts only when it is removable and its volume information can be read.
    for (const std::string& root : ScannedDriveRoots())
        if (orla::GetDriveType(root) == orla::DriveType::Removable && orla::GetVolumeInformation(root))
            return true;
    return false;
}

// Truncates, so 1,572,864 bytes give 1 MB.
std::uint64_t WholeMegabytes(std::uint64_t bytes) { return bytes >> 20; }

template <class Page>
Page* PageAs(const OrlaDialog& window) {
    // Null when the current page is of another type.
    return dynamic_cast<Page*>(window.Page());
}

}  // namespace

void CreatorFlow::AddPages(orla::ui::OrlaPageManager& pages) {
    pages.AddPage(OrlaWelcomeMenuDlg::kPage, std::nullopt,
                  [](const orla::ui::PageEnvironment& environment, QWidget* parent) {
                      auto page = std::make_unique<OrlaWelcomeMenuDlg>(environment, parent);
                      page->Create();
                      return page;
                  });
    // The page knows the source kind before it lists the drives.
    pages.AddPage(OrlaMediaSelectDlg::kPage, std::nullopt,
                  [this](const orla::ui::PageEnvironment& environment, QWidget* parent) {
                      auto page = std::make_unique<OrlaMediaSelectDlg>(environment, parent);
                      // Set before Create, so the page is built for the source kind chosen on the
                      // welcome menu.
                      page->SetChoice(build_.sourceKind);
                      page->Create();
                      return page;
                  });
}

ButtonRow CreatorFlow::Buttons(const OrlaDialog& window, int page) const {
    // Reads each button's present state, so these entries keep whatever the page itself last set.
    auto enabled = [&](int id) { return window.Button(id)->isEnabled(); };
    switch (page) {
        case 5000: {
            const auto* languages = PageAs<const orla::ui::OrlaLangDlg>(window);
            // Next on the language page becomes usable only once a language is selected; a missing
            // page counts as no selection.
            const bool chosen = languages && !languages->GetSelectedLanguage().empty();
            return {{0, false, false, true}, {2, false, true, chosen}, {0, false, false, true}};
        }
        case 5002:
            return {
                {4, true, false, enabled(OrlaDialog::kBack)}, {3, true, true, true}, {5, false, true, true}};
        case 5003:
            // The media selection page decides Next by the drives it finds.
            return {{4, true, true, enabled(OrlaDialog::kBack)},
                    {3, true, true, enabled(OrlaDialog::kNext)},
                    {5, false, true, enabled(OrlaDialog::kCancel)}};
        case 5011:
            // During a build only the third entry changes, and it follows stopped_.
            return {{4, true, true, false}, {3, true, true, false}, {5, false, true, stopped_}};
        case 5014:
            return {{4, true, false, false}, {3, true, false, false}, {51, false, true, true}};
        default:
            return {};
    }
}

void CreatorFlow::OnBack(OrlaDialog& window) {
    // Back does anything only from the media selection, where it returns to the welcome menu.
    if (window.CurrentPage() == 5003) window.GoToPage(5002);
}

void CreatorFlow::OnNext(OrlaDialog& window) {
    switch (window.CurrentPage()) {
        case 5000:
            // Leaving the language page applies the chosen language's text direction, then
            // rebuilds the page, buttons, layout and background in that order.
            window.SetTextDirection(OrlaLangInfo::ClassifyLanguage(window.Texts().GetLanguage()));
            window.SetCurrentPage(5002);
            window.ShowCurrentPage();
            window.UpdateButtons();
            window.LayoutButtons();
            window.LoadBackground();
            break;
        case 5002:
            CheckWelcome(window);
            break;
        case 5003:
            CheckMediaAndFormat(window);
            break;
    }
}

void CreatorFlow::CheckWelcome(OrlaDialog& window) {
    // The choice is stored before the drive check, so it is kept even when the check refuses.
    build_.sourceKind = window.Page()->GetChoice();
    if (!SomeRemovableDriveHasMedium()) {
        Check(
            "No removable(USB) drives detected. You must have one USB flash disk with at least 8GB on the "
            "computer to run this utility.");
        return;
    }
    window.GoToPage(5003);
    // Runs after GoToPage so the control exists; a source kind of 1 leaves the optical drive list
    // disabled.
    if (build_.sourceKind == 1)
        if (QWidget* optical = window.Page()->Control(OrlaMediaSelectDlg::kOpticalDrives))
            optical->setEnabled(false);
}

void CreatorFlow::CheckMediaAndFormat(OrlaDialog& window) {
    const auto* page = PageAs<OrlaMediaSelectDlg>(window);
    if (!page) return;
    build_.targetDrive = page->GetTargetDrive();
    // Both roots depend on the source kind, but only an empty source root refuses.
    build_.sourceRoot = window.Media().FindSourceRoot(build_.sourceKind);
    build_.toolsRoot = window.Media().FindToolsRoot(build_.sourceKind);
    if (build_.sourceRoot.empty()) {
        Check("The source drive does not contain the Orla Recovery Image.");
        return;
    }
    const RequiredSize required = QueryRequiredSize(build_.sourceRoot);
    build_.size = {required.megabytes, 1, build_.sourceKind, 0};
    // A failed size query only shows a box and goes on with 0 MB required, so the capacity check
    // still demands 7600 MB.
    if (required.megabytes <= 0)
        orla::MessageBox("Can't query BASE wim size, error=" + std::to_string(required.error), kProgramName);
    // A failed capacity query gives 0 MB, which is never enough.
    if (!CapacityEnough(TargetCapacityMb(build_.targetDrive), build_.size.requiredMb)) {
        Check(
            "The selected removable drive does not have enough space. Please insert or select a larger "
            "disk.");
        return;
    }
    // Any answer but Yes leaves the wizard on the media selection.
    if (Check("Do you want to format drive " + build_.targetDrive + "?\n", orla::PromptButtons::YesNo) !=
        orla::PromptAnswer::Yes)
        return;
    StartBuild(window);
}

void CreatorFlow::StartBuild(OrlaDialog& window) {
    // A flag file left by an earlier build would end this one at its first phase.
    if (orla::Status removed = RemoveErrorFlag(window.Commands()); !removed) {
        const std::string text = "The build cannot start: " + removed.error().message;
        window.LogText(text + "\n");
        orla::MessageBox(text, kProgramName);
        return;
    }
    // Reset for the new build; -1 lies below any percent, so the first unpack percent is compared
    // against it.
    stopped_ = false;
    lastUnpackPercent_ = -1;
    // The progress page is shown before the first builder is called.
    window.GoToPage(5011);
    Next(window, builders_.formatUfd(window.Commands(), build_));
}

// Only a failed start is handled here; a started phase reports back through OnPhaseDone.
void CreatorFlow::Next(OrlaDialog& window, orla::Status started) {
    // The builder has shown its own box.
    if (!started) Stop(window, started.error().message, false);
}

void CreatorFlow::Stop(OrlaDialog& window, const std::string& text, bool show) {
    window.Stopwatch().Stop();
    // Set before UpdateButtons, so the progress row is built from the stopped state.
    stopped_ = true;
    window.LogText("The build stopped: " + text + "\n");
    window.UpdateButtons();
    if (show) orla::MessageBox(text, kProgramName);
}

void CreatorFlow::OnCancel(OrlaDialog& window) {
    const int page = window.CurrentPage();
    if (page == 5002 || page == 5003) {
        // All three buttons are disabled before the eject runs, so none can be pressed again
        // meanwhile.
        for (int id : {OrlaDialog::kBack, OrlaDialog::kNext, OrlaDialog::kCancel})
            window.Button(id)->setEnabled(false);
        RunEjectSource(window.Commands(), build_.sourceRoot);
        window.EndWizard(false);
    } else if (page == 5011 && stopped_) {
        window.EndWizard(false);
    } else if (page == 5014) {
        window.EndWizard(true);
    }
}

void CreatorFlow::OnChoice(OrlaDialog& window, const orla::Message& message) {
    if (window.CurrentPage() != 5000 || message.id != MSG_LANGUAGE_CHOICE) return;
    const std::vector<std::string>& languages = window.Languages();
    // A wParam outside the language list is ignored; with three languages only 0, 1 and 2 are
    // accepted.
    if (message.wParam < 0 || message.wParam >= static_cast<std::intptr_t>(languages.size())) return;
    const std::string& code = languages[static_cast<size_t>(message.wParam)];
    window.LogText("Item " + std::to_string(message.wParam) + " (LangCode = " + code +
                   ")is selected. (base 0)");
    window.Texts().SetLanguage(code);
    // UpdateButtons reevaluates Next, which a selection now allows.
    window.UpdateButtons();
    window.setFocus();
}

void CreatorFlow::StartStep(OrlaDialog& window, int step) {
    window.SetProgressStep(step);
    if (orla::ui::OrlaProgressDlg* progress = ProgressPage(window)) {
        progress->SetStep(step);
        // All earlier steps are marked done, so step 3 marks two.
        progress->MarkStepsDone(step - 1);
    }
}

void CreatorFlow::OnPhaseDone(OrlaDialog& window, int phase) {
    // After Stop, no later phase starts another builder.
    if (stopped_) return;
    OrlaCmdManager& commands = window.Commands();
    switch (phase) {
        case 5226:
            window.SetProgressStep(1);
            // Phase 5228 is posted rather than handled directly, so it runs as a separate message
            // after this one.
            window.Target().Post(orla::Message{MSG_PHASE_DONE, 5228, 0, {}});
            break;
        case 5228:
            StartStep(window, 2);
            Next(window, builders_.preImgEnv(commands, build_));
            break;
        case 5232:
            Next(window, builders_.restoreBoot(commands, build_));
            break;
        case 5229:
            Next(window, builders_.updateBootImg(commands, build_));
            break;
        case 5233:
            Next(window, builders_.captureBoot(commands, build_));
            break;
        case 5231:
            Next(window, builders_.finshBootImg(commands, build_));
            break;
        case 5234:
            Next(window, builders_.makeUserSel(commands, build_));
            break;
        case 5230:
            StartStep(window, 3);
            // The stopwatch runs from the copy's start until OnCopyDone stops it.
            window.Stopwatch().Start();
            window.StartCopier(MakeImageCopy(window.Target(), build_));
            break;
        case 5236:
            Stop(window, "Error Script Command!");
            break;
    }
}

void CreatorFlow::OnCopyDone(OrlaDialog& window) {
    window.Stopwatch().Stop();
    // All three steps are marked done before the done page appears.
    if (orla::ui::OrlaProgressDlg* progress = ProgressPage(window)) progress->MarkStepsDone(3);
    orla::SleepFor(std::chrono::milliseconds(500));
    window.SetCurrentPage(5014);
    window.UpdateButtons();
    window.ShowCurrentPage();
    // A script folder that cannot be removed is only logged; the done page stays.
    if (orla::Status removed = RemoveScriptFolder(); !removed)
        window.LogText("The script folder stays: " + removed.error().message + "\n");
}

void CreatorFlow::OnOtherMessage(OrlaDialog& window, const orla::Message& message) {
    if (message.id == MSG_COPY_NOSPACE) {
        // The needed bytes arrive split, the high 32 bits in wParam and the low 32 in lParam;
        // lParam is cast to uint32 so a negative value does not sign-extend. For example, wParam 1
        // and lParam 0 give 4,294,967,296 bytes, shown as 4096 MB.
        const std::uint64_t needed =
            static_cast<std::uint64_t>(message.wParam) << 32 | static_cast<std::uint32_t>(message.lParam);
        auto space = orla::GetDiskFreeSpace(build_.targetDrive);
        // The needed size is rounded up to whole MB and the free space rounded down: 1 byte needed
        // shows 1 MB, and a failed space query shows 0 MB free.
        Stop(window, "Not enough free space on " + build_.targetDrive + " for the recovery images: " +
                         std::to_string(WholeMegabytes(needed + (1 << 20) - 1)) + " MB are needed, " +
                         std::to_string(WholeMegabytes(space ? space->freeBytes : 0)) +
                         " MB are free. Press Cancel to end.");
    } else if (message.id == MSG_COPY_FAILED) {
        // The copier has logged its failure already.
        Stop(window, "The recovery images could not be copied to " + build_.targetDrive +
                         ". Press Cancel to end.\n\n" + message.text);
    }
}

orla::ui::CopyProgressRule CreatorFlow::CopyProgress(const OrlaDialog&) const {
    // At least 1, so a size with no disc count still gives a rule.
    return {build_.size.discs > 0 ? build_.size.discs : 1, 1};
}

void CreatorFlow::InterpretLogText(OrlaDialog& window, const std::string& text) {
    const int phase = window.Commands().PhaseId();
    // Only phases 5229 and 5231 produce imaging progress; 5229 is read as the unpack, 5231 as the
    // capture.
    if (phase != 5229 && phase != 5231) return;
    const ImagingPhase imaging = phase == 5229 ? ImagingPhase::CreatorUnpack : ImagingPhase::CreatorCapture;
    if (IsImagingImageStart(text)) {
        // Each new image restarts the stopwatch, so the time-left estimate covers only the current
        // image.
        window.Stopwatch().Reset();
        window.Stopwatch().Start();
    }
    const std::optional<int> number = ImagingProgressNumber(text, imaging);
    if (!number) return;
    const ImagingProgress shown =
        ImagingProgressFor(imaging, *number, static_cast<double>(window.Stopwatch().Elapsed()));
    if (!ImagingPostsProgress(imaging, shown.percent, lastUnpackPercent_)) return;
    // Only the unpack keeps its last percent, for ImagingPostsProgress to compare the next one
    // against.
    if (imaging == ImagingPhase::CreatorUnpack) lastUnpackPercent_ = shown.percent;
    if (orla::ui::OrlaProgressDlg* progress = ProgressPage(window))
        progress->Target().Post(orla::Message{MSG_PROGRESS, shown.percent, shown.secondsLeft, {}});
}

std::string CreatorFlow::LogFile(const OrlaDialog& window) const {
    const int page = window.CurrentPage();
    if (page == 5000 || page == 5002 || page == 5003) return kEarlyLog;
    if (page != 5011) return {};
    const orla::ui::OrlaProgressDlg* progress = ProgressPage(window);
    // The progress page's own step comes first; without the page, the window's step decides, so
    // step 1 still logs to X:.
    const int step = progress ? progress->GetCurrentStep() : window.ProgressStep();
    return step <= 1 ? kEarlyLog : kSystemLog;
}

bool CreatorFlow::ModeChordsAllowed(const OrlaDialog& window) const { return window.CurrentPage() == 5000; }

}  // namespace mediant
