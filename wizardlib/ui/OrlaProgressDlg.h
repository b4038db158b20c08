// The progress page: three steps with done marks, the bar with its percentage line, and a remaining-time
// line that counts down once a minute (template 146).
#pragma once

#include <QFont>
#include <QImage>
#include <map>

#include "OrlaContentDialog.h"

namespace orla::ui {

class JProgressCtrl;

class OrlaProgressDlg : public OrlaContentDialog {
  public:
    static constexpr int kMinuteTimer = 5701;

    OrlaProgressDlg(PageEnvironment environment, QWidget* parent);

    // Makes step 1 to 3 current: a bar left short of 100 first fills up in visible steps.
    void SetStep(int step);
    // Shows the done mark on the first count steps (1 to 3); marks are never taken away again.
    void MarkStepsDone(int count);
    int GetCurrentStep() const { return currentStep_; }
    int MinutesLeft() const { return minutesLeft_; }

    // The bar moved to the percent; the percentage line shows " %d ", or "%d" when the move went up.
    void SetPos(int percent);
    void Advance(int delta);

  protected:
    void PreInitDialog() override;
    void OnMessage(const Message& message) override;

  private:
    void ShowPercentage(const std::string& number);
    void ShowMinutes();
    JProgressCtrl* Bar() const;

    QImage doneMark_;
    int minutesLeft_ = 0;
    int currentStep_ = 0;
    std::map<int, QFont> normalFonts_;  // by step
};

// Every "00" of the text replaced by the number text.
std::string ReplaceNumber(std::string text, const std::string& number);

}  // namespace orla::ui
