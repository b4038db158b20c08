/*
 * Drives a wizard window from a parsed script. A 10 ms ticker checks whether the current step's
 * condition holds; Ready returns nothing to keep waiting, an empty action when the step is done,
 * or an action that is queued to run after the tick. Open message boxes are answered before any
 * step is tried, using the script's Answer step or the default answer. A watchdog armed for each
 * step, with kWatchdogGrace beyond the step's timeout, reports a hang when the tick's own timeout
 * check never fires. Report passes only the first failure to onFailure_.
 */
#include "Autopilot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <cstdlib>

#include "ControlFactory.h"
#include "OrlaDialog.h"
#include "OrlaLangDlg.h"
#include "OrlaLogDlg.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace orla::ui {

namespace {

QMessageBox::StandardButton ButtonOf(PromptAnswer answer) {
    switch (answer) {
        case PromptAnswer::Ok:
            return QMessageBox::Ok;
        case PromptAnswer::Cancel:
            return QMessageBox::Cancel;
        case PromptAnswer::Yes:
            return QMessageBox::Yes;
        case PromptAnswer::No:
            return QMessageBox::No;
        case PromptAnswer::Retry:
            return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

const char* NameOf(PromptAnswer answer) {
    switch (answer) {
        case PromptAnswer::Ok:
            return "ok";
        case PromptAnswer::Cancel:
            return "cancel";
        case PromptAnswer::Yes:
            return "yes";
        case PromptAnswer::No:
            return "no";
        case PromptAnswer::Retry:
            return "retry";
    }
    return "ok";
}

// D comes last in the service and debug chords: Shift+D alone is the command window's chord.
std::vector<Qt::Key> ChordKeys(const std::string& name) {
    if (name == "service") return {Qt::Key_Shift, Qt::Key_S, Qt::Key_R, Qt::Key_D};
    if (name == "factory") return {Qt::Key_Shift, Qt::Key_F, Qt::Key_M};
    if (name == "debug") return {Qt::Key_Shift, Qt::Key_L, Qt::Key_J, Qt::Key_D};
    return {Qt::Key_Shift, Qt::Key_D};
}

void SendKey(QWidget& window, QEvent::Type type, Qt::Key key) {
    // Keys go where a person's typing would go, the focused widget, and fall back to the window
    // itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    // Non-Shift keys are pressed with the Shift modifier so the chord reads as Shift held down;
    // releases carry no modifier.
    QKeyEvent event(type, key,
                    key == Qt::Key_Shift || type == QEvent::KeyRelease ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(target, &event);
}

// The visible, enabled button of that id: in the open modal box if there is one (a person cannot reach the
// window behind it), otherwise in the window, then its page.
QAbstractButton* FindButton(OrlaDialog& window, int id) {
    std::vector<QWidget*> places;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) {
        places.push_back(modal);
    } else {
        places.push_back(&window);
        if (window.Page()) places.push_back(window.Page());
    }
    for (QWidget* place : places) {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(place, id));
        // A hidden or disabled button counts as absent, so a Click step keeps waiting rather than
        // failing.
        if (button && !button->isHidden() && button->isEnabled()) return button;
    }
    return nullptr;
}

void DefaultFailure(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // Worker threads may still run: the process ends here without unwinding the window under them.
    std::_Exit(Autopilot::kFailureExitCode);
}

}  // namespace

Autopilot::Autopilot(OrlaDialog& window, std::vector<AutopilotStep> steps, Failure onFailure)
    : window_(window),
      steps_(std::move(steps)),
      onFailure_(onFailure ? std::move(onFailure) : DefaultFailure),
      watchdog_([this](const std::string& line) { Report(line); }) {
    connect(&ticker_, &QTimer::timeout, this, &Autopilot::Tick);
    // Closing the window ends the run, so the watchdog armed after the last step must not fire.
    connect(&window_, &QDialog::finished, this, [this] { watchdog_.Disarm(); });
    ticker_.start(10);
    // Arms the watchdog for the first step; with an empty script, this starts the wait for the
    // window to close.
    StepStarted();
}

std::unique_ptr<Autopilot> Autopilot::FromEnvironment(OrlaDialog& window, Failure onFailure) {
    const char* file = std::getenv("ORLA_AUTOPILOT");
    // An unset or empty variable means no autopilot, and it is not treated as a failure.
    if (!file || !*file) return nullptr;
    Failure fail = onFailure ? onFailure : DefaultFailure;
    std::FILE* stream = std::fopen(file, "rb");
    if (!stream) {
        // With the default handler this ends the process; with a custom handler the window runs
        // without an autopilot.
        fail(std::string("autopilot: the script ") + file + " cannot be read");
        return nullptr;
    }
    std::string script;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        script.append(buffer, got);
    std::fclose(stream);
    auto steps = ParseAutopilotScript(script);
    if (!steps) {
        fail("autopilot: " + steps.error().message);
        return nullptr;
    }
    return std::make_unique<Autopilot>(window, std::move(*steps), fail);
}

void Autopilot::Tick() {
    if (failed_) return;
    // A modal box is answered before any step is tried, because no step can finish while the box
    // blocks the window.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        AnswerBox(*box);
        return;
    }
    // After the last step the autopilot stays: later message boxes still get the default answer.
    if (next_ >= steps_.size()) return;
    const AutopilotStep& step = steps_[next_];
    // Ready gives nullopt while the step waits, an empty function when the step is done with
    // nothing to run, and a function to run otherwise.
    if (auto action = Ready(step)) {
        ++next_;
        // The step's clock restarts here, so a Timeout step's new value already applies to the
        // next step.
        StepStarted();
        // Queued: a click that opens a modal box must not run inside this tick, or the box's own
        // loop would wait for a tick that cannot come while this one runs.
        if (*action) {
            ++pendingActions_;
            QMetaObject::invokeMethod(
                this,
                [this, action = *action] {
                    action();
                    // Only now: a box the action opened has been answered and closed.
                    --pendingActions_;
                },
                Qt::QueuedConnection);
        }
    } else if (waiting_.elapsed() > timeoutSeconds_ * 1000) {
        // waiting_ counts milliseconds: with a 30 s timeout, the step fails once more than 30,000
        // ms have passed since it started.
        Fail(step, "not done within " + std::to_string(timeoutSeconds_) + " s");
    }
}

void Autopilot::AnswerBox(QMessageBox& box) {
    // The box counts as scripted only when the next unfinished step is an Answer step; otherwise
    // the default answer is used and logged.
    const bool scripted = next_ < steps_.size() && steps_[next_].kind == StepKind::Answer;
    const PromptAnswer answer = scripted ? steps_[next_].answer : default_;
    QAbstractButton* button = box.button(ButtonOf(answer));
    // When the box lacks that button, its escape button, or else its first button, is still
    // clicked so the box closes even after a scripted failure.
    if (!button) {
        if (scripted)
            Fail(steps_[next_], std::string("the message box has no ") + NameOf(answer) + " button");
        // The default fits no button of this box: its escape answer keeps the run going.
        button = box.escapeButton() ? box.escapeButton() : box.buttons().value(0);
    }
    if (!scripted)
        std::fprintf(stderr, "autopilot: answered the message box \"%s\" with the default %s\n",
                     box.text().toStdString().c_str(), NameOf(answer));
    if (scripted) {
        ++next_;
        StepStarted();
    }
    // The click is queued like the step actions, so it runs after this tick returns.
    if (button) QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

std::optional<std::function<void()>> Autopilot::Ready(const AutopilotStep& step) {
    using Action = std::function<void()>;
    const std::optional<Action> waiting;
    const Action done;
    switch (step.kind) {
        case StepKind::WaitPage:
            // The page must be shown, not just selected, before the wait ends.
            if (window_.CurrentPage() == step.number && window_.Page() && !window_.Page()->isHidden())
                return done;
            return waiting;
        case StepKind::Click:
            if (QAbstractButton* button = FindButton(window_, step.number))
                return Action([button = QPointer(button)] {
                    if (button) button->click();
                });
            return waiting;
        case StepKind::Choose: {
            // The entry is chosen as a person's pick would: the list reports the changed selection.
            auto* list =
                window_.Page() ? qobject_cast<QComboBox*>(window_.Page()->Control(step.number)) : nullptr;
            const int entry = list ? list->findText(QString::fromStdString(step.argument)) : -1;
            // An entry that is not in the list, or a hidden or disabled list, keeps the step
            // waiting until its timeout.
            if (entry < 0 || list->isHidden() || !list->isEnabled()) return waiting;
            return Action([list = QPointer(list), entry] {
                if (list) list->setCurrentIndex(entry);
            });
        }
        case StepKind::WaitEnabled:
        case StepKind::WaitDisabled: {
            QWidget* control = FindControl(&window_, step.number);
            if (!control && window_.Page()) control = window_.Page()->Control(step.number);
            // WaitEnabled ends when the control is enabled and WaitDisabled when it is disabled; a
            // missing control keeps either step waiting.
            if (control && control->isEnabled() == (step.kind == StepKind::WaitEnabled)) return done;
            return waiting;
        }
        case StepKind::Language: {
            // Only page 5000 is accepted, and the number indexes OrlaLangDlg::kButtons, so it must
            // be between 0 and 4.
            if (window_.CurrentPage() != 5000 || !window_.Page() || step.number < 0 || step.number > 4)
                return waiting;
            auto* radio =
                qobject_cast<QAbstractButton*>(window_.Page()->Control(OrlaLangDlg::kButtons[step.number]));
            if (radio && !radio->isHidden())
                return Action([radio = QPointer(radio)] {
                    if (radio) radio->click();
                });
            return waiting;
        }
        case StepKind::Answer:
            return waiting;  // done when the box appears (Tick)
        case StepKind::Chord:
            // Keys are pressed in order and released in reverse: service presses Shift, S, R, D
            // and releases D, R, S, Shift.
            return Action([this, keys = ChordKeys(step.argument)] {
                for (Qt::Key key : keys) SendKey(window_, QEvent::KeyPress, key);
                for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                    SendKey(window_, QEvent::KeyRelease, *key);
            });
        case StepKind::Screenshot: {
            auto path = ResolvePath(step.argument);
            if (!path) {
                // Fail has already stopped the ticker; returning waiting keeps this step from
                // being counted as done.
                Fail(step, path.error().message);
                return waiting;
            }
            std::error_code ignored;  // a folder that cannot be made shows as the save failing
            std::filesystem::create_directories(path->parent_path(), ignored);
            if (!window_.grab().save(QString::fromStdString(path->string()))) {
                Fail(step, "the picture cannot be written to " + step.argument);
                return waiting;
            }
            return done;
        }
        case StepKind::WaitLog:
            // The text may appear anywhere in the log window's whole text, including lines written
            // before this step.
            if (window_.LogWindow() &&
                window_.LogWindow()->GetLogText().find(step.argument) != std::string::npos)
                return done;
            return waiting;
        case StepKind::Timeout:
            // The new value takes effect from the next step, because Tick calls StepStarted after
            // this returns done.
            timeoutSeconds_ = step.number;
            return done;
        case StepKind::Default:
            // Only boxes answered after this step use the new default; a scripted Answer step
            // still overrides it.
            default_ = step.answer;
            return done;
    }
    return waiting;
}

void Autopilot::StepStarted() {
    waiting_.restart();
    const std::string limit = std::to_string(timeoutSeconds_) + " s";
    if (next_ < steps_.size()) {
        // The step watchdog waits kWatchdogGrace longer than Tick's own timeout, so a window that
        // still answers fails through Tick first, with the fuller report.
        watchdog_.Arm(
            std::chrono::seconds(timeoutSeconds_) + kWatchdogGrace,
            StepFailure(steps_[next_], "not done within " + limit) + "; the window does not answer");
    } else {
        // After the last step the window must close within the current timeout; the window's
        // finished signal disarms this watchdog.
        watchdog_.Arm(std::chrono::seconds(timeoutSeconds_),
                      "autopilot: the window did not close within " + limit + " after the last step");
    }
}

std::string Autopilot::StepFailure(const AutopilotStep& step, const std::string& reason) {
    return "autopilot: step \"" + step.text + "\" (line " + std::to_string(step.line) + ") failed: " + reason;
}

void Autopilot::Fail(const AutopilotStep& step, const std::string& reason) {
    ticker_.stop();
    // Moving next_ past the end makes AnswerBox treat any later box as unscripted.
    next_ = steps_.size();
    // The watchdog is disarmed so it does not fire later for a step that has already failed.
    watchdog_.Disarm();
    Report(StepFailure(step, reason) + "; " + WhatIsShown());
}

void Autopilot::Report(const std::string& line) {
    // The exchange lets only the first failure, from the watchdog or from a tick, reach
    // onFailure_, and it makes later ticks return at once.
    if (!failed_.exchange(true)) onFailure_(line);
}

std::string Autopilot::WhatIsShown() const {
    std::string shown = "the window shows page " + std::to_string(window_.CurrentPage());
    if (window_.Page()) {
        std::string texts;
        for (QLabel* label : window_.Page()->findChildren<QLabel*>()) {
            const std::string text = label->text().toStdString();
            if (label->isHidden() || text.empty()) continue;
            // Visible, non-empty labels are joined with " | ", and the joined text is cut to 160
            // bytes followed by "...".
            texts += (texts.empty() ? "" : " | ") + text;
        }
        if (texts.size() > 160) texts = texts.substr(0, 160) + "...";
        shown += " (\"" + texts + "\")";
    }
    if (auto* modal = QApplication::activeModalWidget(); modal && modal != &window_)
        shown += ", over it \"" + modal->windowTitle().toStdString() + "\"";
    return shown;
}

}  // namespace orla::ui
