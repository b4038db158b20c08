// drvload.exe on a machine: a driver that loads is recorded with its event, one that does not leaves nothing.
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ToolResult;

TEST(Drvload, LoadsAnExistingInfAndRecordsIt) {
    TestMachine machine("restore");
    // As the restore's start-up writes it: through the interpreter, which expands %SystemRoot%.
    ToolResult result = machine.Run("cmd.exe /c DRVLOAD %SystemRoot%\\inf\\battery.inf");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "DrvLoad: Successfully loaded X:\\Windows\\inf\\battery.inf.\r\n");
    const IniFile ini = MachineIni(machine);
    EXPECT_TRUE(ini.Get("drivers", "X:\\Windows\\inf\\battery.inf"));
    EXPECT_EQ(machine.Events(), "drvload: loaded X:\\Windows\\inf\\battery.inf\n");
}

TEST(Drvload, FailsForWhatIsNoInfFile) {
    TestMachine machine("restore");
    for (const char* path : {"X:\\Windows\\inf\\none.inf", "X:\\Windows\\inf", "Q:\\battery.inf"}) {
        ToolResult result = machine.Run(std::string("drvload.exe ") + path);
        EXPECT_EQ(result.exitCode, 2) << path;
        EXPECT_EQ(result.out, "") << path;
        EXPECT_EQ(result.err, std::string("DrvLoad: Unable to load ") + path + ", error 0x80070002.\r\n");
    }
    EXPECT_FALSE(MachineIni(machine).HasSection("drivers"));
    EXPECT_EQ(machine.Events(), "");
}

// An "=" in the path is part of the key: the driver reads back under its whole path.
TEST(Drvload, APathWithAnEqualsSignIsRecordedWhole) {
    TestMachine machine("restore");
    WriteText(machine, "X:\\d\\a=b.inf", "[Version]\n");
    ToolResult result = machine.Run("drvload.exe \"X:\\d\\a=b.inf\"");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.Get("drivers", "X:\\d\\a=b.inf"), "loaded");
    EXPECT_FALSE(ini.Get("drivers", "X:\\d\\a"));
    EXPECT_EQ(machine.Events(), "drvload: loaded X:\\d\\a=b.inf\n");
}

}  // namespace
}  // namespace orla::sim::test
