// Unattended runs: ORLA_AUTOPILOT names a script whose steps drive the main window as a person would.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AutopilotScript.h"
#include "Watchdog.h"

class QMessageBox;

namespace orla::ui {

class OrlaDialog;

class Autopilot : public QObject {
  public:
    // Called once, with one line naming the step that could not be done and what the window showed instead;
    // from the watchdog's thread when the UI thread did not answer in time.
    using Failure = std::function<void(const std::string& line)>;
    static constexpr int kFailureExitCode = 3;
    // How long past a step's time limit the watchdog waits for the UI thread to report the failure itself.
    static constexpr std::chrono::seconds kWatchdogGrace{1};

    // The default failure prints the line on standard error and ends the process with kFailureExitCode.
    Autopilot(OrlaDialog& window, std::vector<AutopilotStep> steps, Failure onFailure = {});
    // The script of ORLA_AUTOPILOT, started; null when the variable is unset. A script that cannot be read
    // or has a line that is no step fails at once.
    static std::unique_ptr<Autopilot> FromEnvironment(OrlaDialog& window, Failure onFailure = {});

    // Every step done and the last action run (or the run failed).
    bool Finished() const { return failed_ || (next_ >= steps_.size() && pendingActions_ == 0); }

  private:
    void Tick();
    // Null while the step cannot be done yet; otherwise what does it (empty for a step done by waiting).
    // The step counts as done before its action runs: a click may open a box whose modal loop ticks on.
    std::optional<std::function<void()>> Ready(const AutopilotStep& step);
    void AnswerBox(QMessageBox& box);
    // Restarts the time limit for the next step, or after the last one for the window to close.
    void StepStarted();
    static std::string StepFailure(const AutopilotStep& step, const std::string& reason);
    void Fail(const AutopilotStep& step, const std::string& reason);
    void Report(const std::string& line);
    std::string WhatIsShown() const;

    OrlaDialog& window_;
    std::vector<AutopilotStep> steps_;
    Failure onFailure_;
    std::size_t next_ = 0;
    int pendingActions_ = 0;
    QTimer ticker_;
    QElapsedTimer waiting_;
    int timeoutSeconds_ = 30;
    PromptAnswer default_ = PromptAnswer::Ok;
    std::atomic<bool> failed_ = false;
    Watchdog watchdog_;  // last: gone before anything its thread reports through
};

}  // namespace orla::ui
