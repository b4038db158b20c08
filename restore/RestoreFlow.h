// The restore program's half of the main window: pages, buttons, the chain of phases that rebuilds the
// system disk, the image copy and apply, the flags at the end and where the log goes.
#pragma once

#include <string>

#include "RestoreScripts.h"
#include "wizardlib/ui/OrlaDialog.h"

namespace revald {

class RestoreFlow : public orla::ui::OrlaFlow {
  public:
    // disks: found before the window exists (DetectDisks).
    explicit RestoreFlow(DiskFlags disks) : disks_(disks) {}

    std::string Title() const override { return "Velorin"; }
    int WelcomePage() const override { return 5001; }
    orla::ui::ButtonRow Buttons(const orla::ui::OrlaDialog& window, int page) const override;

    void OnBack(orla::ui::OrlaDialog& window) override;
    void OnNext(orla::ui::OrlaDialog& window) override;
    void OnCancel(orla::ui::OrlaDialog& window) override;
    void OnChoice(orla::ui::OrlaDialog& window, const orla::Message& message) override;
    void OnPhaseDone(orla::ui::OrlaDialog& window, int phase) override;
    void OnCopyDone(orla::ui::OrlaDialog& window) override;
    // MSG_COPY_NOSPACE and MSG_COPY_FAILED: the copy ended without the images.
    void OnOtherMessage(orla::ui::OrlaDialog& window, const orla::Message& message) override;

    void InterpretLogText(orla::ui::OrlaDialog& window, const std::string& text) override;
    std::string LogFile(const orla::ui::OrlaDialog& window) const override;
    bool ModeChordsAllowed(const orla::ui::OrlaDialog& window) const override;
    // Before the complete page: the log moves into the restored system.
    void BeforeBuildingPage(orla::ui::OrlaDialog& window, int page) override;

    const DiskFlags& Disks() const { return disks_; }
    const std::string& FreeLetter() const { return freeLetter_; }

  private:
    void StartRestore(orla::ui::OrlaDialog& window);
    void StartWimCopy(orla::ui::OrlaDialog& window);
    void FinishRestore(orla::ui::OrlaDialog& window);
    void StopCopy(orla::ui::OrlaDialog& window, const std::string& text);
    // Every button disabled, then the window ends.
    static void End(orla::ui::OrlaDialog& window, bool ok);

    DiskFlags disks_;
    std::string freeLetter_;
    bool applyStarted_ = false;  // the first log text of the apply phase has been seen
    bool copyStopped_ = false;   // the image copy ended without its images: only Cancel is left
};

// The first drive from C: to Z: without a root directory ("D:"), or empty.
std::string FindFreeDriveLetter();

}  // namespace revald
