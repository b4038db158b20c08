// orla-machine: machines it creates, the keys it sets, programs it installs, command lines it runs.
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;
using orla::test::BinDir;
using orla::test::RunBuilt;
using orla::test::TempDir;
using orla::test::ToolResult;

// A copy of the built stand-ins, a regular file and not a link, so the program maps back into the machine.
void ExpectCopyOfWintools(const fs::path& file) {
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::is_symlink(file)) << file;
    EXPECT_EQ(fs::file_size(file), fs::file_size(BinDir() / "wintools")) << file;
    EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none) << file;
}

TEST(OrlaMachine, BlankLayout) {
    TestMachine machine("blank");
    const IniFile ini = MachineIni(machine);
    const std::pair<const char*, const char*> system[] = {{"platform", "2"}, {"major", "6"}, {"minor", "0"}};
    for (const auto& [key, value] : system) EXPECT_EQ(ini.GetOr("system", key, ""), value) << key;
    EXPECT_EQ(ini.GetOr("env", "SystemDrive", ""), "X:");
    EXPECT_EQ(ini.GetOr("env", "SystemRoot", ""), "X:\\Windows");
    EXPECT_EQ(ini.GetOr("env", "Temp", ""), "X:\\Temp");
    EXPECT_EQ(ini.GetOr("drive.X", "type", ""), "ramdisk");
    EXPECT_EQ(ini.GetOr("drive.C", "type", ""), "fixed");
    EXPECT_TRUE(fs::is_directory(machine.Drive('X') / "Temp"));
    EXPECT_TRUE(fs::is_empty(machine.Drive('C')));
    for (const char* tool : {"cmd.exe", "Redir.exe", "xcopy.exe", "msiexec.exe", "diskpart.exe",
                             "drvload.exe", "cscript.exe", "attrib.exe", "EjectOdd.exe"})
        ExpectCopyOfWintools(machine.Drive('X') / "Windows" / "System32" / tool);
}

TEST(OrlaMachine, LauncherLayout) {
    TestMachine machine("launcher");
    const fs::path kit = machine.Drive('C') / "Program Files" / "Kit";
    EXPECT_TRUE(fs::is_regular_file(kit / "Mavrel.msi"));
    if (fs::exists(BinDir() / "Starlo")) {
        EXPECT_EQ(fs::file_size(kit / "Starlo.exe"), fs::file_size(BinDir() / "Starlo"));
        ExpectCopyOfWintools(kit / "Redir.exe");
    }
}

TEST(OrlaMachine, ShowPrintsDrivesAndPackages) {
    TestMachine machine("launcher");
    ASSERT_EQ(machine.Run("msiexec.exe /i \"C:\\Program Files\\Kit\\Mavrel.msi\" /quiet").exitCode, 0);
    ToolResult shown = RunBuilt("orla-machine", {"show", machine.folder().string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    for (const char* part :
         {"System: platform 2, version 6.0", "SystemDrive = X:", "X:  ramdisk", "label \"PE\"", "C:  fixed",
          "size 65536 MB", "Battery: none", "C:\\Program Files\\Kit\\Mavrel.msi = installed"})
        EXPECT_NE(shown.out.find(part), std::string::npos) << part << "\n" << shown.out;
}

TEST(OrlaMachine, SetAddsChangesAndRemovesKeys) {
    TestMachine machine("blank");
    machine.Set("disk.0.image=disks/d0.img");
    machine.Set("battery.status=2");
    machine.Set("battery.status=1");
    IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.GetOr("disk.0", "image", ""), "disks/d0.img");
    EXPECT_EQ(ini.GetOr("battery", "status", ""), "1");
    machine.Set("disk.0.image=");
    EXPECT_FALSE(MachineIni(machine).HasSection("disk.0"));  // with its last key
    EXPECT_EQ(MachineIni(machine).GetOr("env", "SystemDrive", ""), "X:");  // the rest is kept
}

TEST(OrlaMachine, InstallCopiesProgramAndRedirector) {
    TestMachine machine("blank");
    machine.Install("wintools", "C:\\Program Files\\Tool\\Tool.exe");
    const fs::path folder = machine.Drive('C') / "Program Files" / "Tool";
    ExpectCopyOfWintools(folder / "Tool.exe");
    ExpectCopyOfWintools(folder / "Redir.exe");
}

TEST(OrlaMachine, RunStartsInTheSystemDriveUnlessTold) {
    TestMachine machine("blank");
    EXPECT_EQ(machine.Run("cmd.exe /c CD").out, "X:\\\r\n");
    EXPECT_EQ(machine.Run("cmd.exe /c CD", "C:\\").out, "C:\\\r\n");
    // The command's relative paths land in the machine, not in the host's current folder.
    EXPECT_EQ(machine.Run("cmd.exe /c ECHO x> rel.txt").exitCode, 0);
    EXPECT_TRUE(fs::exists(machine.Drive('X') / "rel.txt"));
}

TEST(OrlaMachine, BadUseExitsWith2) {
    TempDir empty;
    TestMachine machine("blank");
    const std::string m = machine.folder().string();
    const std::vector<std::vector<std::string>> cases = {
        {"run", empty.path().string(), "--", "cmd.exe /c ECHO x"},  // no machine there
        {"show", (empty / "none").string()},
        {"run", m, "cmd.exe /c ECHO x"},  // no "--"
        {"run", m, "--"},
        {"run", m, "--", "NoSuchProgram.exe"},
        {"set", m, "novalue"},
        {"set", m, "nodot=1"},
        {"install", m, "NoSuchBuiltProgram", "C:\\x.exe"},
        {"create", m, "--layout", "blank"},  // a machine is there already
        {"create", (empty / "new").string(), "--layout", "castle"},
        {"frobnicate", m},
    };
    for (const auto& args : cases) {
        ToolResult result = RunBuilt("orla-machine", args);
        EXPECT_EQ(result.exitCode, 2) << args[0] << " " << args.back();
        EXPECT_FALSE(result.err.empty()) << args[0] << " " << args.back();
    }
}

}  // namespace
}  // namespace orla::sim::test
