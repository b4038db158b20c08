// A seconds stopwatch the main window uses to estimate the time left.
#pragma once

#include <cstdint>
#include <functional>

class JTimer {
  public:
    using Clock = std::function<std::int64_t()>;  // seconds since 1970

    JTimer();
    explicit JTimer(Clock now);

    void Start();
    void Stop();
    // Accumulated seconds, plus the running stretch while running.
    std::int64_t Elapsed() const;
    void Reset();
    bool IsRunning() const { return running_ != 0; }

  private:
    Clock now_;
    std::int64_t accumulated_ = 0;
    std::int64_t startTime_ = 0;
    std::int64_t stopTime_ = 0;
    int running_ = 0;
};
