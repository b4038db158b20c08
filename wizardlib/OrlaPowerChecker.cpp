/*
 * Polls the battery status on a background thread and posts a power-state message once per period.
 * Start creates a launcher thread whose only job is to create the poller thread that runs Loop.
 * Stop sets stopping_ under mutex_ and wakes the wait. It then joins the launcher before the
 * poller, so poller_ has been assigned before it is tested.
 */
#include "OrlaPowerChecker.h"

#include <chrono>

#include "platform/SystemInfo.h"

namespace {

constexpr int kDischarging = 1;
constexpr int kStatusOnMains = 2;

}  // namespace

OrlaPowerChecker::OrlaPowerChecker(orla::MessageTarget& window, unsigned message,
                                   std::chrono::milliseconds period)
    : window_(window), message_(message), period_(period) {}

OrlaPowerChecker::~OrlaPowerChecker() { Stop(); }

void OrlaPowerChecker::Start() {
    if (launcher_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    launcher_ = std::thread([this] { poller_ = std::thread([this] { Loop(); }); });
}

void OrlaPowerChecker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The launcher has handed over the poller once it has ended.
    if (launcher_.joinable()) launcher_.join();
    if (poller_.joinable()) poller_.join();
}

int OrlaPowerChecker::Poll() {
    std::lock_guard lock(pollMutex_);
    if (std::optional<int> status = orla::GetBatteryStatus()) batteryStatus_ = status;
    // Status 1 becomes kOnBattery (3001) and status 2 becomes kOnMains (3000); anything else,
    // including no status ever read, is kUndetermined.
    const int state = batteryStatus_ == kDischarging     ? kOnBattery
                      : batteryStatus_ == kStatusOnMains ? kOnMains
                                                         : kUndetermined;
    window_.Post({message_, state, 0, {}});
    return state;
}

void OrlaPowerChecker::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The lock is released during Poll so that Stop can set stopping_ without waiting for a
        // battery read to finish.
        lock.unlock();
        Poll();
        lock.lock();
        wake_.wait_for(lock, period_, [this] { return stopping_; });
    }
}
