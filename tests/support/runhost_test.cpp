// The test helper that runs host programs: standard input is fed while the output is read.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace orla::test {
namespace {

// A MiB of every byte value, far more than a pipe holds.
std::string MebibyteOfInput() {
    std::string input;
    for (size_t i = 0; i < (1u << 20); ++i) input += static_cast<char>(i * 7 % 256);
    return input;
}

TEST(RunHostTest, AChildThatEndsAtOnceLeavesItsInputUnreadAndTheTestGoesOn) {
    RunOptions options;
    options.input = MebibyteOfInput();
    const ToolResult result = RunHost({"/bin/true"}, options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
}

TEST(RunHostTest, AChildThatEchoesItsInputGetsAllOfItBack) {
    RunOptions options;
    options.input = MebibyteOfInput();
    const ToolResult result = RunHost({"/bin/cat"}, options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out == *options.input) << result.out.size() << " bytes back";
}

}  // namespace
}  // namespace orla::test
