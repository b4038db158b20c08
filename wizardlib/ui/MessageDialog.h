// A dialog that receives posted messages and window timers, both handled on the UI thread in order.
#pragma once

#include <QDialog>
#include <cstdint>

#include "QtMessageTarget.h"
#include "WindowTimers.h"

namespace orla::ui {

class MessageDialog : public QDialog {
  public:
    explicit MessageDialog(QWidget* parent);

    // The window function: every message, posted or handed over, goes through it on the UI thread. It
    // returns the answer a sender gets; the default handles the message with OnMessage and answers 0.
    virtual std::intptr_t WindowProc(const Message& message) {
        OnMessage(message);
        return 0;
    }
    // Handles a message at once, on the calling (UI) thread, as if it had been posted.
    std::intptr_t HandleMessage(const Message& message) { return WindowProc(message); }
    // Messages posted here arrive in posting order on the UI thread; timers arrive as kTimerMessage.
    MessageTarget& Target() { return target_; }
    bool IsTimerRunning(int id) const { return timers_.IsRunning(id); }

  protected:
    virtual void OnMessage(const Message&) {}
    WindowTimers& Timers() { return timers_; }
    bool event(QEvent* event) override;

  private:
    QtMessageTarget target_;
    WindowTimers timers_;
};

}  // namespace orla::ui
