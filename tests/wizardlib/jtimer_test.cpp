// The seconds stopwatch on a clock the test moves.
#include "wizardlib/JTimer.h"

#include <gtest/gtest.h>

namespace {

TEST(JTimerTest, AccumulatesRunningStretches) {
    std::int64_t now = 1'700'000'000;
    JTimer timer([&now] { return now; });
    EXPECT_EQ(timer.Elapsed(), 0);
    EXPECT_FALSE(timer.IsRunning());

    timer.Start();
    now += 30;
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.Elapsed(), 30);
    timer.Stop();
    now += 100;  // not running: not counted
    EXPECT_EQ(timer.Elapsed(), 30);
    timer.Stop();  // a second stop adds nothing
    EXPECT_EQ(timer.Elapsed(), 30);

    timer.Start();
    now += 12;
    EXPECT_EQ(timer.Elapsed(), 42);
    timer.Reset();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Elapsed(), 0);
}

}  // namespace
