// msiexec.exe on a machine: packages recorded in machine.ini and events.log, and its exit codes.
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ToolResult;

const char kPackage[] = "C:\\Program Files\\Kit\\Mavrel.msi";

std::optional<std::string> Recorded(const TestMachine& machine, const std::string& package) {
    return MachineIni(machine).Get("packages", package);
}

struct OptionPair {
    const char* install;
    const char* remove;
};

class MsiexecOptions : public ::testing::TestWithParam<OptionPair> {};

TEST_P(MsiexecOptions, InstallsThenRemoves) {
    TestMachine machine("launcher");
    const std::string quoted = std::string("\"") + kPackage + "\"";
    ToolResult installed =
        machine.Run(std::string("msiexec.exe ") + GetParam().install + " " + quoted + " /quiet");
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    EXPECT_TRUE(Recorded(machine, kPackage));
    EXPECT_EQ(machine.Events(), std::string("msiexec: installed ") + kPackage + "\n");

    ToolResult removed =
        machine.Run(std::string("msiexec.exe ") + GetParam().remove + " " + quoted + " /quiet");
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(Recorded(machine, kPackage));
    EXPECT_EQ(machine.Events(),
              std::string("msiexec: installed ") + kPackage + "\nmsiexec: removed " + kPackage + "\n");
}

INSTANTIATE_TEST_SUITE_P(Forms, MsiexecOptions,
                         ::testing::Values(OptionPair{"/package", "/uninstall"}, OptionPair{"/i", "/x"},
                                           OptionPair{"/I", "/X"}));

TEST(Msiexec, RemovingWhatIsNotInstalledGives1605) {
    TestMachine machine("launcher");
    ToolResult result = machine.Run(std::string("msiexec.exe /uninstall \"") + kPackage + "\" /quiet");
    EXPECT_EQ(result.exitCode, ExitStatus(1605));
    EXPECT_EQ(machine.Events(), "");
}

TEST(Msiexec, MissingPackageGives1619AndQuietShowsNothing) {
    TestMachine machine("launcher");
    ToolResult quiet = machine.Run("msiexec.exe /package C:\\Kit\\None.msi /quiet");
    EXPECT_EQ(quiet.exitCode, ExitStatus(1619));
    EXPECT_EQ(quiet.out + quiet.err, "");
    ToolResult shown = machine.Run("msiexec.exe /package C:\\Kit\\None.msi");
    EXPECT_EQ(shown.exitCode, ExitStatus(1619));
    EXPECT_NE(shown.err.find("This installation package could not be opened."), std::string::npos);
    EXPECT_FALSE(Recorded(machine, "C:\\Kit\\None.msi"));
    EXPECT_EQ(machine.Events(), "");
}

TEST(Msiexec, AScriptSeesTheWholeExitCodeAsErrorlevel) {
    TestMachine machine("launcher");
    WriteText(machine, "X:\\check.cmd",
              "@ECHO OFF\nmsiexec.exe /package C:\\Kit\\None.msi /quiet\nIF %errorlevel%==1619 ECHO missing> "
              "X:\\flag.txt\n");
    machine.Run("X:\\check.cmd");
    EXPECT_EQ(orla::test::ReadFile(HostPath(machine, "X:\\flag.txt")), "missing\r\n");
}

TEST(Msiexec, BadCommandLineGives1639) {
    TestMachine machine("blank");
    EXPECT_EQ(machine.Run("msiexec.exe /frobnicate").exitCode, ExitStatus(1639));
    EXPECT_EQ(machine.Run("msiexec.exe /package").exitCode, ExitStatus(1639));
}

// The launcher's way: the interpreter's START /W runs msiexec and waits for it.
TEST(Msiexec, RunsThroughStartWait) {
    TestMachine machine("launcher");
    ToolResult result =
        machine.Run(std::string("cmd.exe /c start /w msiexec /package \"") + kPackage + "\" /quiet");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Recorded(machine, kPackage));
}

// A package name that would write a drive into the machine file if recorded raw: no Windows file can carry
// a line feed in its name, so the package is not found and nothing is recorded or logged. (The machine
// file's own escaping of such names is shown by its tests.)
TEST(Msiexec, ANameWithLineFeedsIsNoPackageAndChangesNothing) {
    TestMachine machine("launcher");
    const std::string before = orla::test::ReadFile(machine.folder() / "machine.ini");
    const std::string package = "C:\\Program Files\\Kit\\a\n[drive.Z]\npath = .msi";
    ToolResult installed = machine.Run("msiexec.exe /i \"" + package + "\" /quiet");
    EXPECT_EQ(installed.exitCode, ExitStatus(1619)) << installed.err;
    EXPECT_EQ(orla::test::ReadFile(machine.folder() / "machine.ini"), before);
    EXPECT_EQ(machine.Events(), "");
}

}  // namespace
}  // namespace orla::sim::test
