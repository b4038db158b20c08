/*
 * The main wizard window: a frameless window of 640 by 480 with Back, Next and Cancel buttons, one
 * page at a time in a fixed area, a mode label and a log window. OrlaFlow supplies the program's
 * behaviour: its pages, button texts, log file and what each choice, phase end, copy end or other
 * message does. This window builds pages through the page manager, relays copy progress, and sends
 * every log text to the log window, the log file and standard output. Posted messages reach
 * OnMessage on the UI thread, and an application-wide key filter watches for hidden chords.
 * Initialise must follow construction, and EndWizard drops the parts so that nothing more reaches
 * them.
 */
#include "OrlaDialog.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <ctime>

#include "Artwork.h"
#include "ControlFactory.h"
#include "JButton.h"
#include "LogStamp.h"
#include "OrlaLogDlg.h"
#include "OrlaModeDlg.h"
#include "OrlaPageManager.h"
#include "OrlaProgressDlg.h"
#include "OrlaWarningDlg.h"
#include "QtPrompt.h"
#include "platform/CodePage.h"
#include "platform/DeviceWatch.h"
#include "platform/Files.h"
#include "platform/NamedMessages.h"
#include "platform/Process.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/OrlaFileCopier.h"
#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/OrlaPowerChecker.h"
#include "wizardlib/OrlaResStrManager.h"

namespace orla::ui {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// snprintf truncates the result to 511 characters, and the values must match the format as they
// would for printf.
std::string Format(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string JoinCodes(const std::vector<std::string>& list, const std::string& separator) {
    std::string joined;
    // The separator goes only between items; {"en", "fr"} joined with ", " gives "en, fr".
    for (const std::string& item : list) joined += (joined.empty() ? "" : separator) + item;
    return joined;
}

// These keys are swallowed by the filter before chord tracking and never reach any widget.
bool IsDiscardedKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F1:
        case Qt::Key_F2:
        case Qt::Key_F3:
        case Qt::Key_F4:
            return true;
        default:
            return false;
    }
}

void StartCommandWindow() {
    ProcessOptions options;
    options.hidden = false;
    // The started process is not kept; only a failure is reported, and that is done in a message
    // box.
    if (auto started = StartProcess("cmd.exe", options); !started)
        MessageBox("The command window could not be opened: " + started.error().message);
}

}  // namespace

OrlaDialog::OrlaDialog(OrlaFlow& flow, OrlaDiscInfo& media, OrlaProgram program, OrlaDialogOptions options)
    : MessageDialog(nullptr), flow_(flow), media_(media), program_(program), options_(std::move(options)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    mode_ = kUserMode;
    OrlaCmdManagerOptions commandOptions;
    commandOptions.creator = program == OrlaProgram::Creator;
    commandOptions.programFolder = options_.programFolder;
    // The command manager gets this window's target to post its messages to.
    commands_ = std::make_unique<OrlaCmdManager>(&Target(), commandOptions);
    media_.GetLanguageList(languages_);
    // An empty program folder selects the text manager's constructor that takes no folder.
    texts_ = options_.programFolder.empty()
                 ? std::make_unique<OrlaResStrManager>(languages_)
                 : std::make_unique<OrlaResStrManager>(languages_, options_.programFolder);
    texts_->SetLanguage(media_.GetDefaultLanguage());
    // brand_ chooses between the two sets of background artwork in LoadBackground.
    brand_ = machine_.GetProductName().find("Brevik") != std::string::npos;
    textDirection_ = OrlaLangInfo::ClassifyLanguage(texts_->GetLanguage());
    // Returning here leaves constructed_ false, so Initialise does nothing, and pageManager_,
    // modeLabel_ and logWindow_ stay empty.
    if (textDirection_ == OrlaLangInfo::kUnknownDirection) {
        MessageBox("Language Direction is Unknown!!");
        return;
    }
    pageManager_ = std::make_unique<OrlaPageManager>(
        PageEnvironment{texts_.get(), &media_, program_, languages_, &Target()}, this);
    flow_.AddPages(*pageManager_);
    modeLabel_ = std::make_unique<OrlaModeDlg>(this);
    logWindow_ = std::make_unique<OrlaLogDlg>(this);
    // Copying starts at disc 1, and the first progress page shows 0 percent.
    currentDisc_ = 1;
    progressStep_ = 1;
    lastPercent_ = 0;
    // The window's own controls, the three buttons among them, come from template 136; Initialise
    // reads the same template for the creator's font layout.
    CreateControls(this, GetDialogTemplate(136, program_));
    for (auto [id, line, handler] :
         {std::tuple{kBack, "Back button is pressed.", &OrlaFlow::OnBack},
          std::tuple{kNext, "Next button is pressed.", &OrlaFlow::OnNext},
          std::tuple{kCancel, "Cancel/Finish button is pressed.", &OrlaFlow::OnCancel}}) {
        // Each click logs its line and then calls the matching OrlaFlow member through a member
        // pointer.
        connect(Button(id), &QPushButton::clicked, this, [this, line = line, handler = handler] {
            LogText(line);
            (flow_.*handler)(*this);
        });
    }
    // The pre-translation hook: every key of the application passes here first.
    qApp->installEventFilter(this);
    // This is set only after every step above has succeeded, so Initialise can tell a complete
    // construction from an early return.
    constructed_ = true;
}

OrlaDialog::~OrlaDialog() {
    // The command manager joins its worker when it goes: a worker waiting for a box must be let go first.
    if (auto* prompt = dynamic_cast<QtPrompt*>(&CurrentPrompt())) prompt->Close();
    // Any copier thread is joined before the window's parts are destroyed.
    ForgetCopier();
    qApp->removeEventFilter(this);
    // The power checker and the device watch post to this window: they stop before the window goes.
    powerChecker_.reset();
    deviceWatch_.reset();
    page_.reset();
}

JButton* OrlaDialog::Button(int id) const { return static_cast<JButton*>(FindControl(this, id)); }

void OrlaDialog::Initialise() {
    if (!constructed_) return;
    const bool creator = program_ == OrlaProgram::Creator;
    // The creator lays its window and buttons out again in the font of their template.
    if (creator) fontLayout_.Apply(this, GetDialogTemplate(136, program_));
    setWindowTitle(QString::fromStdString(flow_.Title()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window is centred on the primary screen; on a screen of 1920 by 1080 its top-left corner
    // is at (640, 300).
    setGeometry((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 2, kWidth, kHeight);
    LayoutButtons();
    // With more than one language the wizard opens at page 5000; otherwise it opens at the flow's
    // welcome page.
    currentPage_ = languages_.size() > 1 ? 5000 : flow_.WelcomePage();
    ShowCurrentPage();
    UpdateButtons();
    // The label is 120 pixels wide and placed by the screen's width, not the window's.
    modeLabel_->setGeometry(screen.width() - 120, 0, 120, 22);
    modeLabel_->hide();
    logWindow_->hide();
    LoadBackground();
    if (creator) {
        // Only the creator registers this message and watches devices; WindowProc compares against
        // it only when it is nonzero.
        queryCancelAutoPlay_ = RegisterWindowMessage("QueryCancelAutoPlay");
        deviceWatch_ = std::make_unique<DeviceWatch>(Target());
    }
    // The message is posted rather than called, so the summary and the power checker start once
    // the event loop runs.
    Target().Post(Message{MSG_AFTER_INIT, 0, 0, {}});
}

void OrlaDialog::LayoutButtons() {
    const bool rightToLeft = textDirection_ == OrlaLangInfo::kRightToLeft;
    // The right-to-left places mirror the left-to-right ones for buttons 80 wide: 640 − 350 − 80 =
    // 210, and likewise 120 and 30, which reverses the order of the buttons.
    const std::pair<int, int> places[] = {{kBack, rightToLeft ? 210 : 350},
                                          {kNext, rightToLeft ? 120 : 440},
                                          {kCancel, rightToLeft ? 30 : 530}};
    for (auto [id, x] : places) {
        JButton* button = Button(id);
        // The height stays as the template made it; only x, y and width change.
        button->setGeometry(x, 440, 80, button->height());
        SetRightToLeft(button, rightToLeft);
    }
}

void OrlaDialog::LoadBackground() {
    const bool rightToLeft = textDirection_ == OrlaLangInfo::kRightToLeft;
    background_ = LoadArtwork(brand_ ? (rightToLeft ? 172 : 171) : (rightToLeft ? 174 : 173));
    if (!background_.isNull()) {
        // Pure green in the artwork is see-through.
        const QImage shape = background_.scaled(size()).convertToFormat(QImage::Format_RGB32);
        setMask(QBitmap::fromImage(shape.createMaskFromColor(qRgb(0, 255, 0), Qt::MaskInColor)));
    }
    repaint();
}

void OrlaDialog::paintEvent(QPaintEvent*) {
    // Without artwork nothing at all is painted.
    if (background_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), background_);
}

void OrlaDialog::ShowCurrentPage() {
    // After EndWizard no page is built.
    if (ended_) return;
    if (page_) {
        // The old page is hidden and destroyed before the next one is built.
        page_->hide();
        page_.reset();
    }
    if (auto trace = pageManager_->TraceLine(currentPage_)) LogText(*trace);
    flow_.BeforeBuildingPage(*this, currentPage_);
    // progressStep_ and lastPercent_ let a progress page start from the last reported state.
    page_ = pageManager_->Build(currentPage_, progressStep_, lastPercent_);
    if (!page_) {
        // When no page is built, the old page is already gone, so the page area stays empty after
        // the box.
        MessageBox(Format("Page %d is not among the program's pages.", currentPage_));
        return;
    }
    // A progress page gets the last percent and an estimate at once instead of waiting for the
    // next copy report.
    if (dynamic_cast<OrlaProgressDlg*>(page_.get())) {
        const double elapsed = static_cast<double>(stopwatch_.Elapsed());
        page_->Target().Post(
            Message{MSG_PROGRESS, lastPercent_, ProgressEstimate(elapsed, lastPercent_), {}});
    }
    // The direction comes from the current language rather than textDirection_, so it follows a
    // language chosen since construction.
    const bool rightToLeft =
        OrlaLangInfo::ClassifyLanguage(texts_->GetLanguage()) == OrlaLangInfo::kRightToLeft;
    // The page area is 468 by 324 at y 100; it sits at x 150, or at x 16 for right-to-left.
    page_->setGeometry(rightToLeft ? 16 : 150, 100, 468, 324);
    repaint();
    // The restore program takes the focus just before showing the page, the creator just after.
    if (program_ == OrlaProgram::Restore) setFocus();
    page_->show();
    if (program_ == OrlaProgram::Creator) setFocus();
}

void OrlaDialog::UpdateButtons() {
    if (ended_) return;
    // The flow decides each button's text, arrow, visibility and enabled state for the current
    // page.
    const ButtonRow row = flow_.Buttons(*this, currentPage_);
    const bool rightToLeft = textDirection_ == OrlaLangInfo::kRightToLeft;
    auto apply = [&](int id, const ButtonSpec& spec, bool back) {
        // An item of 0 gives an empty text.
        std::string text = spec.item ? texts_->GetText(spec.item) : std::string();
        if (spec.arrow) {
            // The arrows point the way the pages go: swapped in a right-to-left language.
            const bool arrowInFront = back != rightToLeft;
            text = arrowInFront ? "< " + text : text + " >";
        }
        JButton* button = Button(id);
        SetControlText(button, QString::fromStdString(text));
        button->setVisible(spec.visible);
        button->setEnabled(spec.enabled);
    };
    apply(kBack, row.back, true);
    apply(kNext, row.next, false);
    apply(kCancel, row.cancel, false);
}

// The text is handled at once on the calling thread; MSG_LOG_TEXT reaches the same handler through
// the message queue.
void OrlaDialog::LogText(const std::string& text) { HandleLogText(text); }

void OrlaDialog::HandleLogText(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string stamped = StampLogText(text, local);
    // The log window gets its text posted, so entries arrive there in order on the UI thread.
    if (logWindow_) logWindow_->Target().Post(Message{MSG_LOG_WINDOW_TEXT, 0, 0, stamped});
    // Texts with this prefix skip the flow and pause 100 ms; all others go to the flow and pause 1
    // ms.
    if (text.starts_with("Vantor Phase")) {
        SleepFor(std::chrono::milliseconds(100));
    } else {
        flow_.InterpretLogText(*this, text);
        SleepFor(std::chrono::milliseconds(1));
    }
    // The file gets the stamped text, while the flow sees the text without its stamp.
    WriteLogFile(stamped);
    // The console shows the same entries, one a line, so an unattended run can be followed as it goes.
    std::fputs((stamped.ends_with('\n') ? stamped : stamped + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void OrlaDialog::WriteLogFile(const std::string& text) {
    // The flow supplies the path each time, so the log can move; an empty path writes nothing.
    const std::string path = flow_.LogFile(*this);
    if (path.empty()) return;
    // A file begun now carries everything the log window shows so far, so no entry is lost on a move.
    const bool exists = PathExists(path);
    auto file = OpenFile(path, exists ? OpenMode::Append : OpenMode::Write, true);
    if (!file) return;  // the log window still has the text
    // A new file first takes the whole text of the log window and then this entry; an existing
    // file gets only the entry.
    const std::string content = exists || !logWindow_ ? text : logWindow_->GetLogText() + text;
    // The text is converted from UTF-8 to code page 1252 before it is written.
    const std::string bytes = Utf8ToCp1252(content);
    std::fwrite(bytes.data(), 1, bytes.size(), file->get());
}

void OrlaDialog::GoToPage(int page) {
    // The page is set first, then built and shown, then the buttons are updated for it.
    SetCurrentPage(page);
    ShowCurrentPage();
    UpdateButtons();
}

void OrlaDialog::EndWizard(bool ok) {
    // Nothing may reach the parts dropped below: no more battery reports, keys or pages.
    ended_ = true;
    powerChecker_.reset();
    deviceWatch_.reset();
    qApp->removeEventFilter(this);
    page_.reset();
    pageManager_.reset();
    modeLabel_.reset();
    logWindow_.reset();
    texts_.reset();
    // done closes the dialog with Accepted or Rejected, which ends an exec loop running it.
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void OrlaDialog::OnDeviceChange(const Message& message) {
    if (ended_) return;
    // The page first: the media selection lists the drives anew.
    if (page_) page_->HandleMessage(message);
    // A media arrival is logged after the page has handled it; other device changes only reach the
    // page.
    if (message.wParam == kDeviceArrival && (message.lParam & kMediaChangeFlag)) LogText("Disk is inserted");
}

void OrlaDialog::StartCopier(std::unique_ptr<OrlaFileCopier> job) {
    // A new job first waits for the previous copier thread to finish.
    ForgetCopier();
    copier_ = OrlaFileCopier::Start(std::move(job));
}

void OrlaDialog::ForgetCopier() {
    // A copier that is not joinable, such as one never started, is left alone.
    if (copier_.joinable()) copier_.join();
}

std::intptr_t OrlaDialog::WindowProc(const Message& message) {
    // In the creator the registered query is answered with 1 and never reaches OnMessage.
    if (queryCancelAutoPlay_ != 0 && message.id == queryCancelAutoPlay_) return 1;
    return MessageDialog::WindowProc(message);
}

void OrlaDialog::OnMessage(const Message& message) {
    switch (message.id) {
        case MSG_AFTER_INIT:
            LogSummary();
            openWarning_ = nullptr;
            if (ended_) break;  // a window ended before its first events needs no power checks
            // The checker posts MSG_POWER_STATE to this window's target.
            powerChecker_ = std::make_unique<OrlaPowerChecker>(Target(), MSG_POWER_STATE);
            powerChecker_->Start();
            break;
        case MSG_LOG_TEXT:
            HandleLogText(message.text);
            break;
        case MSG_POWER_STATE:
            OnPowerState(static_cast<int>(message.wParam));
            break;
        case MSG_LANGUAGE_CHOICE:
        case MSG_CONFIRM_CHOICE:
            flow_.OnChoice(*this, message);
            break;
        case MSG_PHASE_DONE:
            flow_.OnPhaseDone(*this, static_cast<int>(message.wParam));
            break;
        case MSG_COPY_PROGRESS:
            RelayCopyProgress(message.wParam);
            break;
        case MSG_COPY_DONE:
            // The copier thread is joined before the flow reacts, so a handler can start a new
            // copier.
            ForgetCopier();
            flow_.OnCopyDone(*this);
            break;
        case MSG_COPY_NOSPACE:
        case MSG_COPY_FAILED:
            ForgetCopier();
            flow_.OnOtherMessage(*this, message);
            break;
        case kDeviceChangeMessage:
            OnDeviceChange(message);
            break;
        // In the creator this enables or disables the control whose id is in wParam, and an lParam
        // of 0 disables it; the restore program passes the message to the flow.
        case MSG_ENABLE_CONTROL:
            if (program_ == OrlaProgram::Creator) {
                if (QWidget* control = FindControl(this, static_cast<int>(message.wParam)))
                    control->setEnabled(message.lParam != 0);
                break;
            }
            [[fallthrough]];
        default:
            flow_.OnOtherMessage(*this, message);
    }
}

void OrlaDialog::LogSummary() {
    const bool restore = program_ == OrlaProgram::Restore;
    std::string summary = "::: Machine Info :::\n";
    summary += Format("  Manufacturer: %s\n", machine_.GetManufacturer().c_str());
    summary += Format("  Product Name: %s\n", machine_.GetProductName().c_str());
    // The product number and the disc count appear only in the restore program's summary.
    if (restore) summary += Format("  Product Number: %s\n", machine_.GetProductNumber().c_str());
    summary += Format("     System ID: %s\n", machine_.GetSystemId().c_str());
    summary += "\n::: Disc Info :::\n";
    summary += Format("   Default Language: %s\n", media_.GetDefaultLanguage().c_str());
    summary += Format("          Lang List: %s\n", JoinCodes(languages_, ", ").c_str());
    if (restore) summary += Format("     Number of Disc: %d\n", media_.GetNumberOfDiscs());
    summary += "\n";
    LogText(summary);
}

void OrlaDialog::OnPowerState(int state) {
    if (ended_) return;
    // While a warning is open, later reports only update it, so a second warning never opens.
    if (openWarning_) {
        openWarning_->SetPowerState(state);
        return;
    }
    // With no warning open, every state other than battery is ignored.
    if (state != OrlaPowerChecker::kOnBattery) return;
    // The warning lives on this stack frame; openWarning_ points at it only while exec runs its
    // modal loop, during which further power messages are delivered.
    OrlaWarningDlg warning(PageEnvironment{texts_.get(), &media_, program_, languages_, &Target()}, this);
    warning.Create();
    openWarning_ = &warning;
    warning.exec();
    openWarning_ = nullptr;
}

int OverallCopyPercent(std::intptr_t progress, int currentDisc, int spreadOverDiscs) {
    // progress counts hundredths of a percent of one disc, and each earlier disc adds 100. For
    // example, 2900 on disc 2 gives 29 + 100 = 129, which over two discs is 64.5 and truncates to
    // 64.
    const double sum = progress / 100.0 + (currentDisc * 100 - 100);
    // sum / (discs × 100) × 100, divided once: the same value, and exact for one disc (2900 gives 29).
    return static_cast<int>(spreadOverDiscs > 0 ? sum / spreadOverDiscs : sum);
}

void OrlaDialog::RelayCopyProgress(std::intptr_t progress) {
    const CopyProgressRule rule = flow_.CopyProgress(*this);
    const int overall = OverallCopyPercent(progress, currentDisc_, rule.spreadOverDiscs);
    // A repeated percentage sends nothing and logs nothing.
    if (overall == lastPercent_) return;
    lastPercent_ = overall;
    const double elapsed = static_cast<double>(stopwatch_.Elapsed());
    // The remaining seconds follow the pace so far: 60 s elapsed at 25 % gives 60 ÷ 25 × 100 − 60
    // = 180. At 0 % there is no pace, and 0 is sent.
    const long seconds = overall == 0 ? 0 : static_cast<long>(elapsed / overall * 100 - elapsed);
    if (page_) page_->Target().Post(Message{MSG_PROGRESS, overall, seconds, {}});
    // The logged disc count is the flow rule's own, or the media's disc count when the rule gives
    // none.
    LogText(Format("UpdateCopyProgress %d %%.. (m_nCurDisc = %d, wp = %d, totalDisk = %d)\r\n", overall,
                   currentDisc_, static_cast<int>(progress),
                   rule.loggedDiscs.value_or(media_.GetNumberOfDiscs())));
}

void OrlaDialog::mousePressEvent(QMouseEvent* event) {
    // The window has no caption: it can be dragged from anywhere.
    if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
    MessageDialog::mousePressEvent(event);
}

bool OrlaDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses and releases are examined; every other event passes untouched.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // A box with its own modal loop (a message box, the power warning) keeps its keys.
    QWidget* modal = QApplication::activeModalWidget();
    // This main window being the modal widget does not count.
    if (modal && modal != this && (modal == widget || modal->isAncestorOf(widget))) return false;
    // An unhandled key travels on to the parents: only its first receiver counts.
    QWidget* focus = QApplication::focusWidget();
    // With a focus widget only that widget counts; with none, only a top-level window does.
    if (focus ? widget != focus : !widget->isWindow()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsDiscardedKey(key->key())) return true;
    // The flow is asked on every key, so whether mode chords are allowed can change from page to
    // page.
    const bool allowed = flow_.ModeChordsAllowed(*this);
    const std::optional<Chord> chord = event->type() == QEvent::KeyPress
                                           ? heldKeys_.KeyDown(key->key(), allowed)
                                           : heldKeys_.KeyUp(key->key(), allowed);
    if (chord) OnChord(*chord);
    // Chords never consume a key, so the key still reaches its widget.
    return false;
}

void OrlaDialog::ShowMode(int mode, const char* label, const char* logLine) {
    // Only the user mode is left by a chord: factory and service mode stay until the end.
    if (mode_ != kUserMode) return;
    mode_ = mode;
    modeLabel_->SetModeText(label);
    modeLabel_->show();
    // Focus comes back to the main window so that chords keep being seen after the label appears.
    setFocus();
    LogText(logLine);
}

void OrlaDialog::OnChord(Chord chord) {
    if (ended_) return;
    switch (chord) {
        case Chord::Service:
            ShowMode(kServiceMode, "Service Mode", "Switch to service mode.");
            break;
        case Chord::Factory:
            ShowMode(kFactoryMode, "Factory Mode", "Switch to factory mode.");
            break;
        case Chord::DebugWindow:
            logWindow_->show();
            LogText("== SHOW DEBUG WINDOW ==");
            setFocus();
            break;
        case Chord::CommandWindow:
            // A command-window hook given in the options replaces starting the process, and either
            // way the same line is logged.
            if (options_.openCommandWindow)
                options_.openCommandWindow();
            else
                StartCommandWindow();
            LogText("Open command window.");
            break;
    }
}

}  // namespace orla::ui
