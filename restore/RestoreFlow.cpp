/*
 * Drives the restore window through its pages. 5000 picks the language, 5001 to 5003 lead to the
 * confirmation, 5006 shows progress and 5008 is the complete page. After the confirmation and a
 * passing preflight, each finished phase arrives in OnPhaseDone, which starts the next. On all
 * media the order is clean disks (5207), free Z: (5208), then the system partition (5209). SSRD
 * media then free the SDV letter, make the SDV partition and copy its data (5211 to 5214), with
 * boot-sector copies in between. Both paths end with the image copy, the apply (5217) and
 * FinishRestore. freeLetter_, copyStopped_ and applyStarted_ carry state between these callbacks.
 */
#include "RestoreFlow.h"

#include <chrono>

#include "Preflight.h"
#include "RestoreFlags.h"
#include "RestoreMessages.h"
#include "RestorePhases.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "wizardlib/CopyBootSector.h"
#include "wizardlib/DriveScan.h"
#include "wizardlib/ImagingToolLines.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/OrlaFileCopier.h"
#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/OrlaResStrManager.h"
#include "wizardlib/ui/JButton.h"
#include "wizardlib/ui/OrlaLangDlg.h"
#include "wizardlib/ui/OrlaProgressDlg.h"

namespace revald {

namespace {

using orla::ui::ButtonRow;
using orla::ui::OrlaDialog;

// X: keeps the log until the new system partition exists. After that it goes to Z:, and it is
// moved into System.sav\Logs before the complete page.
constexpr const char* kEarlyLog = "X:\\SSRD.Log";
constexpr const char* kSystemLog = "Z:\\SSRD.Log";
constexpr const char* kLogFolder = "Z:\\System.sav\\Logs";
constexpr const char* kMovedLog = "Z:\\System.sav\\Logs\\SSRD.log";

// Null when the current page is not a progress page, so every caller checks the result.
orla::ui::OrlaProgressDlg* ProgressPage(const OrlaDialog& window) {
    return dynamic_cast<orla::ui::OrlaProgressDlg*>(window.Page());
}

// The media description's caches are process-wide: any instance reads the window's media.
std::string MediaMode() { return OrlaDiscInfo().GetMediaMode(); }

std::string MediaRoot() { return OrlaDiscInfo().GetMediaRoot(); }

// A flag that cannot be written is only logged, so the rest of the finish still runs.
void WriteFlagOrLog(OrlaDialog& window, const FlagFile& flag) {
    if (orla::Status written = WriteFlag(flag); !written)
        window.LogText("Flag file skipped: " + written.error().message + "\n");
}

}  // namespace

// Returns the first scanned root that has no root directory, or an empty string when every letter
// is taken.
std::string FindFreeDriveLetter() {
    for (const std::string& root : ScannedDriveRoots())
        if (orla::GetDriveType(root) == orla::DriveType::NoRootDir) return root;
    return {};
}

// Each page gets three button entries, and the last value of each entry is whether it is enabled.
// On page 5000, Next follows whether a language is chosen. On page 5001, Back is enabled only with
// several languages to go back to. Pages not listed get an empty row.
ButtonRow RestoreFlow::Buttons(const OrlaDialog& window, int page) const {
    const bool severalLanguages = window.Languages().size() > 1;
    switch (page) {
        case 5000: {
            const auto* languages = dynamic_cast<const orla::ui::OrlaLangDlg*>(window.Page());
            const bool chosen = languages && !languages->GetSelectedLanguage().empty();
            return {{0, false, false, true}, {2, false, true, chosen}, {0, false, false, true}};
        }
        case 5001:
            return {
                {4, true, severalLanguages, severalLanguages}, {3, true, true, true}, {5, false, true, true}};
        case 5002:
            return {{4, true, true, true}, {3, true, true, false}, {5, false, true, true}};
        case 5003:
            return {{4, true, true, true}, {3, true, true, false}, {51, false, true, true}};
        case 5006:
            // Nothing interrupts the restore; only a copy that could not go on leaves Cancel.
            return {{4, true, true, false}, {3, true, true, false}, {5, false, true, copyStopped_}};
        // The third entry carries 51 in factory mode, as on page 5003, and 44 otherwise.
        case 5008:
            return {{4, true, true, false},
                    {3, true, true, false},
                    {window.Mode() == OrlaDialog::kFactoryMode ? 51 : 44, false, true, true}};
        default:
            return {};
    }
}

// Only pages 5001 to 5003 step back one page; on every other page Back does nothing.
void RestoreFlow::OnBack(OrlaDialog& window) {
    switch (window.CurrentPage()) {
        case 5001:
            window.GoToPage(5000);
            break;
        case 5002:
            window.GoToPage(5001);
            break;
        case 5003:
            window.GoToPage(5002);
            break;
    }
}

void RestoreFlow::OnNext(OrlaDialog& window) {
    switch (window.CurrentPage()) {
        // The language page is left step by step rather than through GoToPage: the text direction
        // is set from the chosen language before the welcome page is shown and its buttons are
        // laid out.
        case 5000:
            window.SetTextDirection(OrlaLangInfo::ClassifyLanguage(window.Texts().GetLanguage()));
            window.SetCurrentPage(5001);
            window.ShowCurrentPage();
            window.UpdateButtons();
            window.LayoutButtons();
            window.LoadBackground();
            break;
        case 5001:
            window.GoToPage(5002);
            break;
        // Choice 2 leads to page 5003 and choice 1 starts the restore; any other choice leaves the
        // page as it is.
        case 5002:
            if (window.Page()->GetChoice() == 2)
                window.GoToPage(5003);
            else if (window.Page()->GetChoice() == 1)
                StartRestore(window);
            break;
    }
}

// When both disks are present, the user must answer Yes before anything happens. If the preflight
// fails, the problem is logged and shown, and the window stays on the confirmation page. If it
// passes, the window moves to the progress page, runs the UPSIZE echo, picks the free letter and
// starts the disk clean, whose end comes back through OnPhaseDone(5207).
void RestoreFlow::StartRestore(OrlaDialog& window) {
    if (disks_.BothDisks() &&
        orla::CurrentPrompt().Show(window.Texts().GetText(108), Title(), orla::PromptButtons::YesNo) !=
            orla::PromptAnswer::Yes)
        return;
    const std::string mediaRoot = MediaRoot();
    // Nothing is written before the media and the disk are known to fit the restore.
    const orla::Result<std::string> preflight =
        JudgePreflight(GatherPreflightFacts(mediaRoot, disks_.isHddSwap, MediaMode() == "SSRD"));
    if (!preflight) {
        window.LogText(PreflightFailedLogLine(preflight.error().message));
        orla::MessageBox(PreflightFailedText(preflight.error().message), Title());
        return;
    }
    window.LogText(*preflight);
    window.GoToPage(5006);
    RunEchoUpSize(window.Commands(), mediaRoot);
    // Chosen before Diskpart changes any letters; the SDV phases use it later.
    freeLetter_ = FindFreeDriveLetter();
    window.LogText("Has1stSSD=" + std::to_string(disks_.has1stSsd) +
                   ", Has2ndHdd=" + std::to_string(disks_.has2ndHdd) +
                   ", IsHDDSwap=" + std::to_string(disks_.isHddSwap) + "\n");
    StartCleanDisks(window.Commands(), disks_);
}

void RestoreFlow::End(OrlaDialog& window, bool ok) {
    for (int id : {OrlaDialog::kBack, OrlaDialog::kNext, OrlaDialog::kCancel})
        window.Button(id)->setEnabled(false);
    window.EndWizard(ok);
}

// Cancel is ignored on page 5000 and on page 5006 while the copy runs. On the complete page,
// service mode first runs the service flag, and only factory mode ends with false.
void RestoreFlow::OnCancel(OrlaDialog& window) {
    const int page = window.CurrentPage();
    if ((page >= 5001 && page <= 5003) || (page == 5006 && copyStopped_)) {
        End(window, false);
    } else if (page == 5008) {
        if (window.Mode() == OrlaDialog::kServiceMode) RunServiceFlag(window.Commands());
        End(window, window.Mode() != OrlaDialog::kFactoryMode);
    }
}

// A language index outside the list is ignored. On the confirmation page, item 0 is Yes, because
// GetChoice counts from 1; any selection enables Next.
void RestoreFlow::OnChoice(OrlaDialog& window, const orla::Message& message) {
    const int page = window.CurrentPage();
    if (page == 5000 && message.id == MSG_LANGUAGE_CHOICE) {
        const std::vector<std::string>& languages = window.Languages();
        if (message.wParam < 0 || message.wParam >= static_cast<std::intptr_t>(languages.size())) return;
        const std::string& code = languages[static_cast<size_t>(message.wParam)];
        window.LogText("Item " + std::to_string(message.wParam) + " (LangCode = " + code +
                       ")is selected. (base 0)");
        window.Texts().SetLanguage(code);
        window.UpdateButtons();
        window.setFocus();
    } else if (page == 5002 && message.id == MSG_CONFIRM_CHOICE) {
        const int item = window.Page()->GetChoice() - 1;
        window.LogText("Item " + std::to_string(item) + " is selected." + (item == 0 ? " (Yes)" : " (No)"));
        window.Button(OrlaDialog::kNext)->setEnabled(true);
        window.setFocus();
    }
}

// The SSRD branch of 5209 and phase 5212 run no command after their boot-sector copy. Each
// therefore posts its own MSG_PHASE_DONE, 5210 or 5213, to keep the chain going.
void RestoreFlow::OnPhaseDone(OrlaDialog& window, int phase) {
    OrlaCmdManager& commands = window.Commands();
    orla::ui::OrlaProgressDlg* progress = ProgressPage(window);
    switch (phase) {
        case 5207:
            StartFreeLetterZ(commands);
            break;
        case 5208:
            StartCreateSystemPartition(commands, disks_);
            break;
        case 5209:
            // After the system partition exists, step 1 is marked done. LogFile then moves the log
            // to Z:.
            if (progress) {
                progress->SetStep(2);
                progress->MarkStepsDone(1);
            }
            if (MediaMode() == "SSRD") {
                CopyBootSector(0, 2, disks_.isHddSwap);
                window.Target().Post(orla::Message{MSG_PHASE_DONE, 5210, 0, {}});
            } else {
                StartWimCopy(window);
            }
            break;
        case 5210:
            StartFreeSdvLetter(commands, freeLetter_);
            break;
        case 5211:
            StartCreateSdvPartition(commands, freeLetter_);
            break;
        case 5212:
            CopyBootSector(0, 1, disks_.isHddSwap);
            window.Target().Post(orla::Message{MSG_PHASE_DONE, 5213, 0, {}});
            break;
        // On SSRD media, the progress step advances only here, after the SDV partition.
        // SetProgressStep also lets LogFile switch to Z: when no progress page is shown.
        case 5213:
            window.SetProgressStep(2);
            if (progress) {
                progress->SetStep(2);
                progress->MarkStepsDone(1);
            }
            StartCopySdvData(commands, MediaRoot(), freeLetter_);
            break;
        case 5214:
            StartWimCopy(window);
            break;
        case 5217:
            FinishRestore(window);
            break;
    }
}

// The stopwatch times the copy. The copier reports its end through OnCopyDone, or through
// OnOtherMessage when it fails or runs out of space.
void RestoreFlow::StartWimCopy(OrlaDialog& window) {
    window.Stopwatch().Start();
    window.StartCopier(std::make_unique<OrlaFileCopier>(window.Target(), WimSourcePattern(MediaRoot()),
                                                        kWimDestination, 1, OrlaProgram::Restore));
}

// The stopwatch is paused while the apply phase is queued.
void RestoreFlow::OnCopyDone(OrlaDialog& window) {
    window.Stopwatch().Stop();
    StartApplyImage(window.Commands());
    // The apply's estimate goes on from the copy's time.
    window.Stopwatch().Start();
}

// The needed size arrives split across two 32-bit halves: wParam 1 with lParam 0 gives 4294967296
// bytes. When the free-space query fails, 0 is shown as free.
void RestoreFlow::OnOtherMessage(OrlaDialog& window, const orla::Message& message) {
    if (message.id == MSG_COPY_NOSPACE) {
        const std::uint64_t needed =
            static_cast<std::uint64_t>(message.wParam) << 32 | static_cast<std::uint32_t>(message.lParam);
        auto space = orla::GetDiskFreeSpace("Z:\\");
        const std::string text = NoSpaceText(needed, space ? space->freeBytes : 0);
        window.LogText(text + "\n");
        StopCopy(window, text);
    } else if (message.id == MSG_COPY_FAILED) {
        // The copier has logged its failure already.
        StopCopy(window, CopyFailedText(message.text));
    }
}

// Setting copyStopped_ makes Buttons enable Cancel on page 5006 and makes OnCancel accept it. The
// buttons are updated before the box appears.
void RestoreFlow::StopCopy(OrlaDialog& window, const std::string& text) {
    window.Stopwatch().Stop();
    copyStopped_ = true;
    window.UpdateButtons();
    orla::MessageBox(text, Title());
}

// Only log text of the apply phase counts. The first such text moves the progress page to step 3.
// Each line that starts an image restarts the stopwatch, so the time estimate is made per image.
// Progress numbers become a percent and seconds left, which are posted to the progress page.
void RestoreFlow::InterpretLogText(OrlaDialog& window, const std::string& text) {
    if (window.Commands().PhaseId() != 5217) return;
    orla::ui::OrlaProgressDlg* progress = ProgressPage(window);
    if (!applyStarted_) {
        applyStarted_ = true;
        if (progress) {
            progress->SetStep(3);
            progress->MarkStepsDone(2);
        }
    }
    if (IsImagingImageStart(text)) {
        window.Stopwatch().Reset();
        window.Stopwatch().Start();
    }
    if (std::optional<int> number = ImagingProgressNumber(text, ImagingPhase::RestoreApply)) {
        const ImagingProgress shown = ImagingProgressFor(ImagingPhase::RestoreApply, *number,
                                                         static_cast<double>(window.Stopwatch().Elapsed()));
        if (progress)
            progress->Target().Post(orla::Message{MSG_PROGRESS, shown.percent, shown.secondsLeft, {}});
    }
}

// Order: step 3 is marked done, a one-second pause, the flags, then on SSRD media the boot sector
// copy, the SSD flag and the patch. Failures are only logged. The complete page is then shown.
void RestoreFlow::FinishRestore(OrlaDialog& window) {
    if (orla::ui::OrlaProgressDlg* progress = ProgressPage(window)) progress->MarkStepsDone(3);
    orla::SleepFor(std::chrono::milliseconds(1000));
    const std::string mediaMode = MediaMode();
    const std::string language = OrlaLangInfo::CanonicalToCode(window.Texts().GetLanguage());
    for (const FlagFile& flag : RestoredSystemFlags(mediaMode, window.Mode(), language))
        WriteFlagOrLog(window, flag);
    if (mediaMode == "SSRD") CopyBootSector(2, 0, disks_.isHddSwap);
    if (disks_.has1stSsd == 1) WriteFlagOrLog(window, SolidStateFlag());
    if (orla::Status patched = RunPatch(window.Commands(), mediaMode); !patched)
        window.LogText(std::string(kPatchPath) + " did not run: " + patched.error().message + "\n");
    window.SetCurrentPage(5008);
    window.UpdateButtons();
    window.ShowCurrentPage();
}

// Pages 5000 to 5003 use the X: log. Any page other than 5006 gets an empty name. On page 5006,
// step 1 gives X: and step 2 or later gives Z:.
std::string RestoreFlow::LogFile(const OrlaDialog& window) const {
    const int page = window.CurrentPage();
    if (page >= 5000 && page <= 5003) return kEarlyLog;
    if (page != 5006) return {};
    // The log goes on on the new system partition once the progress page is past its first step.
    const orla::ui::OrlaProgressDlg* progress = ProgressPage(window);
    const int step = progress ? progress->GetCurrentStep() : window.ProgressStep();
    return step <= 1 ? kEarlyLog : kSystemLog;
}

// Chords are allowed only before the restore starts, and only on SSRD media.
bool RestoreFlow::ModeChordsAllowed(const OrlaDialog& window) const {
    const int page = window.CurrentPage();
    return page >= 5000 && page <= 5003 && MediaMode() == "SSRD";
}

// Only the complete page moves the log. If the move fails, that is logged and the log stays on Z:.
void RestoreFlow::BeforeBuildingPage(OrlaDialog& window, int page) {
    if (page != 5008) return;
    // The restored system keeps the log; its Logs folder is made when the image lacks it.
    orla::CreateFolderTree(kLogFolder);
    if (orla::Status moved = orla::MoveFileReplace(kSystemLog, kMovedLog); !moved)
        window.LogText("The log stays at " + std::string(kSystemLog) + ": " + moved.error().message + "\n");
}

}  // namespace revald
