// Redir.exe on a machine: passes the command's output and exit code through.
#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ToolResult;

TEST(Redir, PassesOutputAndExitCode) {
    TestMachine machine("blank");
    // Two blanks after the program, as the command runner writes them.
    ToolResult result = machine.Run(
        "X:\\Windows\\System32\\Redir.exe X:\\Windows\\System32\\cmd.exe  /c ECHO out& ECHO err 1>&2& EXIT "
        "3");
    EXPECT_EQ(result.out, "out\r\n");
    EXPECT_EQ(result.err, "err \r\n");
    EXPECT_EQ(result.exitCode, 3);
}

TEST(Redir, PassesTheCommandLineAsWritten) {
    TestMachine machine("blank");
    ToolResult result = machine.Run("Redir.exe cmd.exe /c ECHO \"quoted  text\"   end");
    EXPECT_EQ(result.out, "\"quoted  text\"   end\r\n");
}

TEST(Redir, ReportsAProgramThatCannotStart) {
    TestMachine machine("blank");
    ToolResult result = machine.Run("Redir.exe X:\\NoSuch.exe");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("NoSuch.exe"), std::string::npos);
}

}  // namespace
}  // namespace orla::sim::test
