// The power checker: the state each cycle reports, and a polling thread that starts and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ServiceMachine.h"
#include "platform/Messages.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/OrlaPowerChecker.h"

namespace orla::test {
namespace {

using PowerCheckerTest = ServiceMachineTest;

TEST_F(PowerCheckerTest, BatteryStatesAcrossCycles) {
    const struct {
        const char* machine;
        int state;
    } cycles[] = {
        {"", 3002},                         // a desktop without battery
        {"[battery]\nstatus = 2\n", 3000},  // on mains
        {"[battery]\nstatus = 1\n", 3001},  // the plug is pulled
        {"", 3001},                         // the battery is removed: the last state stays
        {"[battery]\nstatus = 6\n", 3002},  // charging is no state the window knows
        {"[battery]\nstatus = 2\n", 3000},
    };
    MessageRecorder window;
    OrlaPowerChecker checker(window, MSG_POWER_STATE);
    for (const auto& cycle : cycles) {
        WriteMachine(cycle.machine);
        EXPECT_EQ(checker.Poll(), cycle.state) << cycle.machine;
        ASSERT_FALSE(window.Messages().empty());
        const Message last = window.Messages().back();
        EXPECT_EQ(last.id, MSG_POWER_STATE);
        EXPECT_EQ(last.wParam, cycle.state);
        EXPECT_EQ(last.lParam, 0);
    }
    EXPECT_EQ(window.Messages().size(), std::size(cycles));
}

constexpr std::chrono::milliseconds kFast{1};
constexpr unsigned kClockMessage = MSG_POWER_STATE + 100;

size_t CountOf(const MessageRecorder& window, unsigned id) {
    const auto messages = window.Messages();
    return std::count_if(messages.begin(), messages.end(), [id](const Message& m) { return m.id == id; });
}

// Waits until the window holds count messages of id; the limit only guards against a hang.
bool WaitForMessages(const MessageRecorder& window, unsigned id, size_t count) {
    for (int i = 0; i < 6000 && CountOf(window, id) < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return CountOf(window, id) >= count;
}

// After a checker has stopped, its reports stay as many as they were. A second checker on the same
// window is the clock: while it reports ten times, a loop that still ran would report too.
void ExpectNoMoreReports(MessageRecorder& window) {
    const size_t stopped = CountOf(window, MSG_POWER_STATE);
    {
        OrlaPowerChecker clock(window, kClockMessage, kFast);
        clock.Start();
        ASSERT_TRUE(WaitForMessages(window, kClockMessage, CountOf(window, kClockMessage) + 10));
    }
    EXPECT_EQ(CountOf(window, MSG_POWER_STATE), stopped);
}

TEST_F(PowerCheckerTest, ThePollingThreadReportsUntilStopped) {
    WriteMachine("[battery]\nstatus = 1\n");
    MessageRecorder window;
    OrlaPowerChecker checker(window, MSG_POWER_STATE, kFast);
    checker.Start();
    ASSERT_TRUE(WaitForMessages(window, MSG_POWER_STATE, 3));  // cycle after cycle
    checker.Stop();
    ExpectNoMoreReports(window);
    for (const Message& m : window.Messages()) {
        if (m.id == MSG_POWER_STATE) {
            EXPECT_EQ(m.wParam, OrlaPowerChecker::kOnBattery);
        }
    }
}

TEST_F(PowerCheckerTest, AStoppedCheckerStartsAgainAndTheDestructorStopsIt) {
    MessageRecorder window;
    {
        OrlaPowerChecker checker(window, MSG_POWER_STATE, kFast);
        for (int round = 1; round <= 2; ++round) {
            checker.Start();
            ASSERT_TRUE(WaitForMessages(window, MSG_POWER_STATE, CountOf(window, MSG_POWER_STATE) + 2));
            checker.Stop();
            ExpectNoMoreReports(window);
        }
        checker.Start();
        ASSERT_TRUE(WaitForMessages(window, MSG_POWER_STATE, CountOf(window, MSG_POWER_STATE) + 2));
    }
    ExpectNoMoreReports(window);
}

TEST_F(PowerCheckerTest, ACycleRunByHandWhileTheThreadPollsReportsTheSameState) {
    WriteMachine("[battery]\nstatus = 2\n");
    MessageRecorder window;
    OrlaPowerChecker checker(window, MSG_POWER_STATE, kFast);
    checker.Start();
    for (int i = 0; i < 200; ++i) EXPECT_EQ(checker.Poll(), OrlaPowerChecker::kOnMains);
    checker.Stop();
    for (const Message& m : window.Messages()) EXPECT_EQ(m.wParam, OrlaPowerChecker::kOnMains);
}

}  // namespace
}  // namespace orla::test
