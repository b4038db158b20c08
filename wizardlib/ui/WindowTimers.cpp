/*
 * Maps the system's timer ids to the owner's Qt timer ids so the owner's timer events can be
 * traced back to them.
 */
#include "WindowTimers.h"

namespace orla::ui {

void WindowTimers::Set(int id, std::chrono::milliseconds period) {
    // Killing first restarts the period.
    Kill(id);
    running_[id] = owner_->startTimer(period);
}

void WindowTimers::Kill(int id) {
    auto found = running_.find(id);
    if (found == running_.end()) return;
    owner_->killTimer(found->second);
    running_.erase(found);
}

int WindowTimers::IdOf(const QTimerEvent* event) const {
    for (const auto& [id, qtId] : running_)
        if (qtId == event->timerId()) return id;
    return 0;
}

}  // namespace orla::ui
