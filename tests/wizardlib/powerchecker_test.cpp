// The power checker: the state each cycle reports, and a polling thread that starts and stops.
#include <gtest/gtest.h>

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

TEST_F(PowerCheckerTest, ThePollingThreadReportsUntilStopped) {
    WriteMachine("[battery]\nstatus = 1\n");
    MessageRecorder window;
    OrlaPowerChecker checker(window, MSG_POWER_STATE);
    checker.Start();
    // The first report comes at once; the wait only guards against a hang.
    for (int i = 0; i < 1000 && window.Messages().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    checker.Stop();
    const auto messages = window.Messages();
    ASSERT_FALSE(messages.empty());
    for (const Message& m : messages) EXPECT_EQ(m.wParam, OrlaPowerChecker::kOnBattery);
}

TEST_F(PowerCheckerTest, AStoppedCheckerStartsAgainAndTheDestructorStopsIt) {
    MessageRecorder window;
    OrlaPowerChecker checker(window, MSG_POWER_STATE);
    for (int round = 1; round <= 2; ++round) {
        checker.Start();
        for (int i = 0; i < 1000 && window.Messages().size() < static_cast<size_t>(round); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        checker.Stop();
        EXPECT_GE(window.Messages().size(), static_cast<size_t>(round));
    }
    checker.Start();
}

}  // namespace
}  // namespace orla::test
