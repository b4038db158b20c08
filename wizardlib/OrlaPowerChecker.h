// Watches the power source: once a second posts MSG_POWER_STATE with mains, battery or undetermined.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Messages.h"

class OrlaPowerChecker {
  public:
    static constexpr int kOnMains = 3000;
    static constexpr int kOnBattery = 3001;
    static constexpr int kUndetermined = 3002;
    static constexpr std::chrono::milliseconds kPeriod{1000};

    // period: the pause between two cycles (tests poll faster).
    OrlaPowerChecker(orla::MessageTarget& window, unsigned message,
                     std::chrono::milliseconds period = kPeriod);
    // Stops the polling thread; the window must outlive the checker.
    ~OrlaPowerChecker();
    OrlaPowerChecker(const OrlaPowerChecker&) = delete;
    OrlaPowerChecker& operator=(const OrlaPowerChecker&) = delete;

    // Starts the polling through a short launcher thread, as the main window does once it is initialised.
    void Start();
    // Ends the polling loop and waits for its threads; the program does this when it ends.
    void Stop();

    // One cycle of the loop: reads the battery status and posts the power state it gives. A status once
    // read stays in force while later cycles read none. Safe while the polling thread runs.
    int Poll();

  private:
    void Loop();

    orla::MessageTarget& window_;
    const unsigned message_;
    const std::chrono::milliseconds period_;
    std::mutex pollMutex_;  // one cycle at a time, so reports follow the order of the status reads
    std::optional<int> batteryStatus_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread launcher_;
    std::thread poller_;
};
