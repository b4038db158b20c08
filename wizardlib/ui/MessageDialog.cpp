/*
 * Routes posted messages and this object's own timers into WindowProc, and passes every other
 * event on to QDialog.
 */
#include "MessageDialog.h"

namespace orla::ui {

MessageDialog::MessageDialog(QWidget* parent) : QDialog(parent), target_(this), timers_(this) {}

bool MessageDialog::event(QEvent* event) {
    if (const Message* message = PostedMessage(event)) {
        WindowProc(*message);
        return true;
    }
    if (event->type() == QEvent::Timer) {
        // An id of 0 means the timer is not one of timers_, and the event goes on to QDialog.
        if (const int id = timers_.IdOf(static_cast<QTimerEvent*>(event))) {
            // The timer's id travels in wParam.
            WindowProc(Message{kTimerMessage, id, 0, {}});
            return true;
        }
    }
    return QDialog::event(event);
}

}  // namespace orla::ui
