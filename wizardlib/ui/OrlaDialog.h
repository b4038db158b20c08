// The one main window of each wizard: artwork, three buttons, the current page, the log texts and log
// file, the hidden key chords, the power warning and the copy progress relay. The program's flow decides.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DlgFontLayout.h"
#include "HeldKeys.h"
#include "MessageDialog.h"
#include "OrlaContentDialog.h"
#include "OrlaFlow.h"
#include "wizardlib/JTimer.h"
#include "wizardlib/OrlaCmdManager.h"
#include "wizardlib/OrlaMachineInfo.h"
#include "wizardlib/OrlaProgram.h"

namespace orla {
class DeviceWatch;
}
class OrlaDiscInfo;
class OrlaFileCopier;
class OrlaPowerChecker;
class OrlaResStrManager;

namespace orla::ui {

class JButton;
class OrlaLogDlg;
class OrlaModeDlg;
class OrlaPageManager;
class OrlaWarningDlg;

struct OrlaDialogOptions {
    // Where the Lang folder and the command tools lie (a Windows path ending in a backslash); empty: the
    // running program's folder.
    std::string programFolder;
    // Opens the command window of the Shift+D chord; empty: "cmd.exe" started on the machine.
    std::function<void()> openCommandWindow;
};

class OrlaDialog : public MessageDialog {
  public:
    static constexpr int kUserMode = 5100;
    static constexpr int kFactoryMode = 5101;
    static constexpr int kServiceMode = 5102;
    static constexpr int kBack = 1004, kNext = 1005, kCancel = 1009;

    OrlaDialog(OrlaFlow& flow, OrlaDiscInfo& media, OrlaProgram program, OrlaDialogOptions options = {});
    ~OrlaDialog() override;

    // False when construction stopped at an unknown text direction; the window then ends at once.
    bool IsConstructed() const { return constructed_; }
    // Lays the window out, shows the first page and posts MSG_AFTER_INIT (the window's initialisation).
    void Initialise();

    void LayoutButtons();
    void LoadBackground();
    void ShowCurrentPage();
    void UpdateButtons();
    // A flow's move to another page: the page number, the page shown, the buttons of its row.
    void GoToPage(int page);
    // Hands one text to HandleLogText at once, on the calling thread.
    void LogText(const std::string& text);
    // Drops the pages, texts, mode label and log window and closes; later page, key and battery events
    // are ignored.
    void EndWizard(bool ok);
    // Answers "QueryCancelAutoPlay" with 1 before any other handling, which keeps the shell's AutoPlay
    // away; every other message goes on to OnMessage.
    std::intptr_t WindowProc(const Message& message) override;
    // Runs the copy job on the copier thread. The window forgets (joins) that thread when the job's last
    // message arrives (MSG_COPY_DONE, MSG_COPY_NOSPACE, MSG_COPY_FAILED), before the flow handles it, and
    // waits for it when it goes, since the job posts to this window.
    void StartCopier(std::unique_ptr<OrlaFileCopier> job);
    bool IsCopying() const { return copier_.joinable(); }

    // The state the flows read and change.
    int CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int page) { currentPage_ = page; }
    OrlaContentDialog* Page() const { return page_.get(); }
    int Mode() const { return mode_; }
    int TextDirection() const { return textDirection_; }
    void SetTextDirection(int direction) { textDirection_ = direction; }
    bool Brand() const { return brand_; }
    const std::vector<std::string>& Languages() const { return languages_; }
    OrlaResStrManager& Texts() { return *texts_; }
    OrlaPageManager& Pages() { return *pageManager_; }
    OrlaCmdManager& Commands() { return *commands_; }
    OrlaMachineInfo& Machine() { return machine_; }
    OrlaDiscInfo& Media() { return media_; }
    OrlaLogDlg* LogWindow() const { return logWindow_.get(); }
    OrlaModeDlg* ModeLabel() const { return modeLabel_.get(); }
    JButton* Button(int id) const;
    JTimer& Stopwatch() { return stopwatch_; }
    int CurrentDisc() const { return currentDisc_; }
    void SetCurrentDisc(int disc) { currentDisc_ = disc; }
    int ProgressStep() const { return progressStep_; }
    void SetProgressStep(int step) { progressStep_ = step; }
    int LastPercent() const { return lastPercent_; }
    void SetLastPercent(int percent) { lastPercent_ = percent; }
    const QImage& Background() const { return background_; }
    OrlaWarningDlg* OpenWarning() const { return openWarning_; }

  protected:
    void OnMessage(const Message& message) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void HandleLogText(const std::string& text);
    void WriteLogFile(const std::string& text);
    void LogSummary();
    void OnPowerState(int state);
    void RelayCopyProgress(std::intptr_t progress);
    void OnChord(Chord chord);
    void OnDeviceChange(const Message& message);
    void ForgetCopier();
    void ShowMode(int mode, const char* label, const char* logLine);

    OrlaFlow& flow_;
    OrlaDiscInfo& media_;
    OrlaProgram program_;
    OrlaDialogOptions options_;
    bool constructed_ = false;
    // EndWizard ran: the pages, texts, mode label and log window are gone.
    bool ended_ = false;
    QImage background_;
    int currentPage_ = 0;
    int mode_ = kUserMode;
    std::vector<std::string> languages_;
    HeldKeys heldKeys_;
    bool brand_ = false;
    int textDirection_ = 0;
    OrlaMachineInfo machine_;
    std::unique_ptr<OrlaResStrManager> texts_;
    std::unique_ptr<OrlaCmdManager> commands_;
    std::unique_ptr<OrlaPageManager> pageManager_;
    std::unique_ptr<OrlaContentDialog> page_;
    int currentDisc_ = 1;
    int progressStep_ = 1;
    int lastPercent_ = 0;
    std::unique_ptr<OrlaModeDlg> modeLabel_;
    std::unique_ptr<OrlaLogDlg> logWindow_;
    OrlaWarningDlg* openWarning_ = nullptr;
    JTimer stopwatch_;
    std::unique_ptr<OrlaPowerChecker> powerChecker_;
    std::thread copier_;
    DlgFontLayout fontLayout_;
    unsigned queryCancelAutoPlay_ = 0;
    // The creator's window follows drives and media coming and going.
    std::unique_ptr<DeviceWatch> deviceWatch_;
};

// The copy's overall percent: the disc's percent (progress in 1/100 %) on top of the earlier discs'
// hundreds, spread over the rule's discs when it names any; truncated.
int OverallCopyPercent(std::intptr_t progress, int currentDisc, int spreadOverDiscs);

}  // namespace orla::ui
