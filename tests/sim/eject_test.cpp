// EjectOdd.exe on a machine: a disc leaves its optical drive; any other drive or root is refused unchanged.
#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ReadFile;
using orla::test::ToolResult;

// The creator machine: G: an optical drive, here with a disc; C: fixed, E: removable.
TEST(EjectOdd, TheDiscLeavesTheDrive) {
    TestMachine machine("creator");
    machine.Set("drive.G.media=1");
    const ToolResult result = machine.Run("EjectOdd.exe /driver g:");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(MachineIni(machine).Get("drive.G", "media"), "0");
    EXPECT_EQ(machine.Events(), "EjectOdd: G: ejected\n");
    // Once more on the empty drive: its tray opens, nothing of the machine changes.
    const ToolResult again = machine.Run("EjectOdd.exe /DRIVER G:\\");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(machine.Events(), "EjectOdd: G: ejected\n");
}

TEST(EjectOdd, RefusesWhatIsNoOpticalDrive) {
    TestMachine machine("creator");
    machine.Set("drive.G.media=1");
    const struct {
        const char* commandLine;
        int exitCode;
        const char* err;
    } cases[] = {
        {"EjectOdd.exe /driver", 2, "EjectOdd: no drive given. Usage: EjectOdd.exe /driver D:\r\n"},
        {"EjectOdd.exe /driver \"\"", 2, "EjectOdd: no drive given. Usage: EjectOdd.exe /driver D:\r\n"},
        {"EjectOdd.exe /driver G", 2, "EjectOdd: no drive given. Usage: EjectOdd.exe /driver D:\r\n"},
        {"EjectOdd.exe /driver ..\\G:", 2, "EjectOdd: no drive given. Usage: EjectOdd.exe /driver D:\r\n"},
        {"EjectOdd.exe G:", 2, "EjectOdd: no drive given. Usage: EjectOdd.exe /driver D:\r\n"},
        {"EjectOdd.exe /driver Q:", 3, "EjectOdd: there is no drive Q:.\r\n"},
        {"EjectOdd.exe /driver C:", 3, "EjectOdd: C: is not an optical drive.\r\n"},
        {"EjectOdd.exe /driver E:", 3, "EjectOdd: E: is not an optical drive.\r\n"},
    };
    const std::string ini = ReadFile(machine.folder() / "machine.ini");
    for (const auto& c : cases) {
        const ToolResult result = machine.Run(c.commandLine);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.commandLine;
        EXPECT_EQ(result.err, c.err) << c.commandLine;
    }
    EXPECT_EQ(ReadFile(machine.folder() / "machine.ini"), ini);
    EXPECT_EQ(machine.Events(), "");
}

}  // namespace
}  // namespace orla::sim::test
