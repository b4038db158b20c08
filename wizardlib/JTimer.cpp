/*
 * A stopwatch in whole seconds, read from a clock function that is the system clock unless one is
 * given. Each Start opens a stretch, Stop adds it to the total, and Elapsed reports the total plus
 * any open stretch.
 */
#include "JTimer.h"

#include <chrono>

namespace {

std::int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

JTimer::JTimer() : JTimer(SecondsSince1970) {}

JTimer::JTimer(Clock now) : now_(std::move(now)) {}

// Start on a running watch begins a new stretch, so the time since the earlier Start is never
// added.
void JTimer::Start() {
    startTime_ = now_();
    running_ = 1;
}

void JTimer::Stop() {
    if (!running_) return;  // a stopped watch has no running stretch to add
    stopTime_ = now_();
    running_ = 0;
    accumulated_ += stopTime_ - startTime_;
}

std::int64_t JTimer::Elapsed() const { return running_ ? accumulated_ + now_() - startTime_ : accumulated_; }

// Reset also stops the watch; startTime_ stays as it is because the next Start overwrites it.
void JTimer::Reset() {
    accumulated_ = 0;
    running_ = 0;
}
