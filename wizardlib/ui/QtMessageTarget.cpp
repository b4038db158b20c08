/*
 * Wraps each message in a Qt event posted to one receiver from any thread; PostedMessage
 * recognises those events, and Detach, run at latest by the destructor, drops later posts.
 */
#include "QtMessageTarget.h"

#include <QCoreApplication>

namespace orla::ui {

MessageEvent::MessageEvent(Message message) : QEvent(EventType()), message(std::move(message)) {}

QEvent::Type MessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

const Message* PostedMessage(const QEvent* event) {
    if (event->type() != MessageEvent::EventType()) return nullptr;
    return &static_cast<const MessageEvent*>(event)->message;
}

QtMessageTarget::QtMessageTarget(QObject* receiver) : receiver_(receiver) {}

QtMessageTarget::~QtMessageTarget() { Detach(); }

void QtMessageTarget::Post(Message message) {
    std::lock_guard lock(mutex_);
    // Events of one priority to one receiver are delivered in the order they were posted.
    if (receiver_) QCoreApplication::postEvent(receiver_, new MessageEvent(std::move(message)));
}

void QtMessageTarget::Detach() {
    // Shares Post's lock: once Detach returns, no post can still be reaching the receiver.
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
}

}  // namespace orla::ui
