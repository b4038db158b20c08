// Window timers named by the system's own ids (such as 5701), on top of Qt's own timer ids.
#pragma once

#include <QObject>
#include <QTimerEvent>
#include <chrono>
#include <map>

namespace orla::ui {

class WindowTimers {
  public:
    explicit WindowTimers(QObject* owner) : owner_(owner) {}

    // Starts the timer; a timer of that id already running starts its period afresh.
    void Set(int id, std::chrono::milliseconds period);
    void Kill(int id);
    bool IsRunning(int id) const { return running_.contains(id); }
    // The system id of one of the owner's timer events, or 0 when the event belongs to no timer of these.
    int IdOf(const QTimerEvent* event) const;

  private:
    QObject* owner_;
    std::map<int, int> running_;  // system id -> Qt timer id
};

}  // namespace orla::ui
