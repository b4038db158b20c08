// Posted messages as Qt events: any thread posts, the receiving window handles them in posting order.
#pragma once

#include <QEvent>
#include <QObject>
#include <mutex>

#include "platform/Messages.h"

namespace orla::ui {

// The timer message: wParam carries the window timer's own id (5701).
constexpr unsigned kTimerMessage = 0x0113;

// One posted message; the event owns it, text included, until the receiver has handled it.
class MessageEvent : public QEvent {
  public:
    explicit MessageEvent(Message message);
    static QEvent::Type EventType();

    Message message;
};

// The message an event carries, or null when the event is no posted message.
const Message* PostedMessage(const QEvent* event);

// The message target of one receiving object. Post is thread-safe; once detached (the receiver is going
// away) later posts are dropped instead of reaching a dead object.
class QtMessageTarget : public MessageTarget {
  public:
    explicit QtMessageTarget(QObject* receiver);
    ~QtMessageTarget() override;
    QtMessageTarget(const QtMessageTarget&) = delete;
    QtMessageTarget& operator=(const QtMessageTarget&) = delete;

    void Post(Message message) override;
    void Detach();

  private:
    std::mutex mutex_;
    QObject* receiver_;
};

}  // namespace orla::ui
