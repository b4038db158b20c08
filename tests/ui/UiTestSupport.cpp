#include "UiTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "wizardlib/ui/QtMessageTarget.h"

namespace orla::test {

bool ProcessEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ProcessPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool MessageSink::event(QEvent* event) {
    if (const Message* message = ui::PostedMessage(event)) {
        received.push_back(*message);
        return true;
    }
    return QObject::event(event);
}

}  // namespace orla::test
