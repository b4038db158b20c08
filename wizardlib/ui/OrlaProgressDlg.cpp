/*
 * The progress page shows three steps, each with a text and a done mark, plus a percentage line, a
 * bar and a minutes-left line. MSG_PROGRESS carries the percent in wParam and the seconds left in
 * lParam. SetPos sets a lower value straight away, but raises the bar through Advance, which
 * repaints on every change. SetStep fills the bar before moving to a later step, bolds the new
 * step's text and restores the previous one. A one-minute timer counts the shown minutes down
 * between estimates.
 */
#include "OrlaProgressDlg.h"

#include <QLabel>
#include <QPixmap>

#include "Artwork.h"
#include "ControlFactory.h"
#include "JProgressCtrl.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaMessages.h"

namespace orla::ui {

namespace {

struct StepControls {
    int text, mark;
};
// Row n − 1 holds step n's controls; SetStep indexes with step − 1, so steps run from 1 to 3.
constexpr StepControls kSteps[] = {{1031, 1043}, {1032, 1044}, {1036, 1045}};

constexpr int kPercentageLine = 1033;
constexpr int kTimeLine = 1037;

}  // namespace

// Each "00" is replaced, and the search resumes after the inserted number, so an inserted "100" is
// not rescanned. For example, "00 %" with "45" gives "45 %".
std::string ReplaceNumber(std::string text, const std::string& number) {
    for (std::size_t at = text.find("00"); at != std::string::npos; at = text.find("00", at + number.size()))
        text.replace(at, 2, number);
    return text;
}

OrlaProgressDlg::OrlaProgressDlg(PageEnvironment environment, QWidget* parent)
    : OrlaContentDialog(1035, 146, std::move(environment), parent),
      doneMark_(LoadArtwork(Environment().program == OrlaProgram::Creator ? 184 : 185)) {}

void OrlaProgressDlg::PreInitDialog() {
    const bool creator = Environment().program == OrlaProgram::Creator;
    SetItemText(1035, Text(creator ? 89 : 101));
    SetItemText(1031, Text(creator ? 90 : 98));
    SetItemText(1032, Text(creator ? 91 : 99));
    SetItemText(1036, Text(creator ? 92 : 100));
    // The space padding here matches SetPos; Advance writes the bare number.
    SetItemText(kPercentageLine, ReplaceNumber(Text(32), " 0 "));
    SetItemText(1030, Text(33));
    Control(kTimeLine)->hide();
    for (const StepControls& step : kSteps) static_cast<QLabel*>(Control(step.mark))->clear();
    Bar()->setRange(0, 100);
    Bar()->SetStep(1);
    Bar()->SetPaintsOffscreen(creator);
}

JProgressCtrl* OrlaProgressDlg::Bar() const { return static_cast<JProgressCtrl*>(Control(1034)); }

void OrlaProgressDlg::ShowPercentage(const std::string& number) {
    QWidget* line = Control(kPercentageLine);
    SetControlText(line, QString::fromStdString(ReplaceNumber(Text(32), number)));
    line->repaint();  // at once, so a fill-up on this thread is seen while it runs
}

// The bar and the text are capped at 100: from 90 with a delta of 20, next is 110 and both show
// 100.
void OrlaProgressDlg::Advance(int delta) {
    const int next = Bar()->value() + delta;
    Bar()->setValue(next <= 100 ? next : 100);
    Bar()->repaint();
    ShowPercentage(next <= 100 ? std::to_string(next) : "100");
}

void OrlaProgressDlg::SetPos(int percent) {
    // An unchanged percent returns before the text is touched.
    if (percent == Bar()->value()) return;
    ShowPercentage(" " + std::to_string(percent) + " ");
    // A lower or equal value is set directly, without the repaints of Advance.
    if (percent <= Bar()->value()) {
        Bar()->setValue(percent);
    } else {
        Advance(percent - Bar()->value());
    }
}

void OrlaProgressDlg::SetStep(int step) {
    currentStep_ = step;
    // Moving to step 2 or 3 first fills the bar to 100 in steps of 5 with 100 ms pauses; from 0
    // this blocks the calling thread for about 2 s.
    if (step > 1) {
        while (Bar()->value() < 100) {
            Advance(5);
            SleepFor(std::chrono::milliseconds(100));
        }
    }
    QWidget* text = Control(kSteps[step - 1].text);
    // The font is saved before bolding, keyed by step, so the next step can restore this one. A
    // step never saved, because the page began past it, falls back to the dialog's font.
    normalFonts_[step] = text->font();
    QFont bold = text->font();
    bold.setWeight(QFont::Bold);
    text->setFont(bold);
    if (step > 1) {
        auto previous = normalFonts_.find(step - 1);
        Control(kSteps[step - 2].text)->setFont(previous != normalFonts_.end() ? previous->second : font());
    }
    Control(kTimeLine)->hide();
    Bar()->setRange(0, 100);
    Bar()->SetStep(1);
    if (Environment().program == OrlaProgram::Creator) {
        // After the fill-up the bar is at 100, so SetPos(0) takes its lower-value branch; at 0
        // already, it returns without writing text.
        SetPos(0);
    } else {
        Bar()->setValue(0);
        ShowPercentage(" 0 ");
    }
}

void OrlaProgressDlg::MarkStepsDone(int count) {
    // A count outside 1 to 3 does nothing; a count of n marks steps 1 to n.
    if (count < 1 || count > 3) return;
    for (int step = 0; step < count; ++step) {
        auto* mark = static_cast<QLabel*>(Control(kSteps[step].mark));
        mark->setPixmap(QPixmap::fromImage(doneMark_));
        // The label is resized only when the artwork loaded.
        if (!doneMark_.isNull()) mark->resize(doneMark_.size());
    }
}

void OrlaProgressDlg::ShowMinutes() {
    SetControlText(Control(kTimeLine),
                   QString::fromStdString(ReplaceNumber(Text(36), std::to_string(minutesLeft_))));
}

void OrlaProgressDlg::OnMessage(const Message& message) {
    if (message.id == MSG_PROGRESS) {
        SetPos(static_cast<int>(message.wParam));
        const auto seconds = message.lParam;
        if (seconds <= 0) return;
        // Above 59 s the seconds round to the nearest minute (89 s gives 1, 90 s gives 2);
        // anything from 1 to 59 s shows 1.
        minutesLeft_ = seconds > 59 ? static_cast<int>((seconds + 30) / 60) : 1;
        ShowMinutes();
        // Every new estimate starts the minute afresh.
        if (Control(kTimeLine)->isVisibleTo(this))
            Timers().Kill(kMinuteTimer);
        else
            Control(kTimeLine)->show();
        // This runs for every positive estimate, so the countdown always restarts a full minute
        // from the newest one.
        Timers().Set(kMinuteTimer, std::chrono::minutes(1));
    } else if (message.id == kTimerMessage && message.wParam == kMinuteTimer) {
        --minutesLeft_;  // no lower limit: without a new estimate it goes on below zero
        ShowMinutes();
    }
}

}  // namespace orla::ui
