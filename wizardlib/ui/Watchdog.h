// A deadline kept by a thread of its own: it passes even while the UI thread is blocked.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orla::ui {

class Watchdog {
  public:
    // onExpiry runs on the watchdog's thread with the line of the deadline that passed.
    explicit Watchdog(std::function<void(const std::string& line)> onExpiry);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Replaces any earlier deadline: the line is reported unless Arm or Disarm comes within the limit.
    void Arm(std::chrono::milliseconds limit, std::string line);
    void Disarm();

  private:
    void Run();

    std::function<void(const std::string&)> onExpiry_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    unsigned generation_ = 0;  // changes with every Arm and Disarm
    std::chrono::steady_clock::time_point deadline_;
    std::string line_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything it reads is there
};

}  // namespace orla::ui
