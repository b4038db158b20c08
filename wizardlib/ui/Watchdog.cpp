/*
 * Keeps deadlines on a thread of its own: Arm and Disarm update the shared state under one mutex
 * and wake Run, which waits until the deadline or a change, then reports the line once.
 */
#include "Watchdog.h"

namespace orla::ui {

Watchdog::Watchdog(std::function<void(const std::string& line)> onExpiry)
    : onExpiry_(std::move(onExpiry)), thread_([this] { Run(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Watchdog::Arm(std::chrono::milliseconds limit, std::string line) {
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
        ++generation_;
        deadline_ = std::chrono::steady_clock::now() + limit;
        line_ = std::move(line);
    }
    changed_.notify_all();
}

void Watchdog::Disarm() {
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
        ++generation_;
    }
    changed_.notify_all();
}

void Watchdog::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!armed_) {
            changed_.wait(lock);
            continue;
        }
        const unsigned generation = generation_;
        // True means stopping or a newer Arm or Disarm, so the loop rereads the state; false means
        // this deadline passed.
        if (changed_.wait_until(lock, deadline_, [&] { return stopping_ || generation_ != generation; }))
            continue;
        armed_ = false;
        const std::string line = line_;
        // Unlocked so the callback may call Arm or Disarm without deadlock.
        lock.unlock();
        onExpiry_(line);
        lock.lock();
    }
}

}  // namespace orla::ui
