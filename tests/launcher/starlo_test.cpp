// Starlo installs the package beside it quietly, waits, then removes it again.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace orla {
namespace {

constexpr const char* kStarlo = R"(C:\Program Files\Kit\Starlo.exe)";

TEST(StarloTest, InstallsThenRemovesThePackageBesideItFromAFolderWithBlanks) {
    test::TestMachine machine("launcher");
    machine.Install("Starlo", kStarlo);
    const test::ToolResult run = machine.Run(std::string("\"") + kStarlo + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // msiexec removes only a package that is installed: the removal came after the installation had ended.
    EXPECT_EQ(machine.Events(),
              "msiexec: installed C:\\Program Files\\Kit\\Mavrel.msi\n"
              "msiexec: removed C:\\Program Files\\Kit\\Mavrel.msi\n");
    EXPECT_EQ(run.err, "");
}

TEST(StarloTest, WithoutThePackageBothStepsRunQuietlyAndTheProgramEnds) {
    test::TestMachine machine("blank");
    machine.Install("Starlo", kStarlo);
    const test::ToolResult run = machine.Run(std::string("\"") + kStarlo + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(machine.Events(), "");
    EXPECT_EQ(run.err, "");  // msiexec was quiet: no message about the missing package
}

TEST(StarloTest, MsiexecGetsBothStepsInOrderWithThePackagePathAsOneArgument) {
    test::TestMachine machine("blank");
    machine.Install("Starlo", kStarlo);
    // An msiexec that only writes down how it was started.
    const std::filesystem::path msiexec = machine.Drive('X') / "Windows/System32/msiexec.exe";
    std::filesystem::remove(msiexec);
    test::WriteScriptProgram(msiexec,
                             "printf '%s\\n' \"$ORLA_CMDLINE\" \"$@\" >> \"$ORLA_MACHINE/msiexec.log\"\n");
    const test::ToolResult run = machine.Run(std::string("\"") + kStarlo + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::ReadFile(machine.folder() / "msiexec.log"),
              "msiexec /package \"C:\\Program Files\\Kit\\Mavrel.msi\" /quiet\n"
              "/package\nC:\\Program Files\\Kit\\Mavrel.msi\n/quiet\n"
              "msiexec /uninstall \"C:\\Program Files\\Kit\\Mavrel.msi\" /quiet\n"
              "/uninstall\nC:\\Program Files\\Kit\\Mavrel.msi\n/quiet\n");
}

}  // namespace
}  // namespace orla
