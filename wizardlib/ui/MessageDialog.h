// A dialog that receives posted messages and window timers, both handled on the UI thread in order.
#pragma once

#include <QDialog>

#include "QtMessageTarget.h"
#include "WindowTimers.h"

namespace orla::ui {

class MessageDialog : public QDialog {
  public:
    explicit MessageDialog(QWidget* parent);

    // Handles a message at once, on the calling (UI) thread, as if it had been posted.
    void HandleMessage(const Message& message) { OnMessage(message); }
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
