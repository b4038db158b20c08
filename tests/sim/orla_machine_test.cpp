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
    // ASSERT returns from this helper only, so the size and mode checks below, which would throw
    // on a missing file, run only once the file exists.
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::is_symlink(file)) << file;
    // Equal size with the built wintools binary is what marks the file as a copy; its contents are
    // not compared.
    EXPECT_EQ(fs::file_size(file), fs::file_size(BinDir() / "wintools")) << file;
    // Only the owner's execute bit is required here; the group and other bits may be anything.
    EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none) << file;
}

TEST(OrlaMachine, BlankLayout) {
    TestMachine machine("blank");
    const IniFile ini = MachineIni(machine);
    // The blank layout's [system] section must hold platform 2 and version 6.0, and each key is
    // checked on its own so that a failure names it.
    const std::pair<const char*, const char*> system[] = {{"platform", "2"}, {"major", "6"}, {"minor", "0"}};
    for (const auto& [key, value] : system) EXPECT_EQ(ini.GetOr("system", key, ""), value) << key;
    EXPECT_EQ(ini.GetOr("env", "SystemDrive", ""), "X:");
    EXPECT_EQ(ini.GetOr("env", "SystemRoot", ""), "X:\\Windows");
    EXPECT_EQ(ini.GetOr("env", "Temp", ""), "X:\\Temp");
    EXPECT_EQ(ini.GetOr("drive.X", "type", ""), "ramdisk");
    EXPECT_EQ(ini.GetOr("drive.C", "type", ""), "fixed");
    // On the system drive only X:\Temp is checked, while C: must hold nothing at all.
    EXPECT_TRUE(fs::is_directory(machine.Drive('X') / "Temp"));
    EXPECT_TRUE(fs::is_empty(machine.Drive('C')));
    // Every listed tool under X:\Windows\System32 must be a copy of the one wintools binary.
    for (const char* tool : {"cmd.exe", "Redir.exe", "xcopy.exe", "msiexec.exe", "diskpart.exe",
                             "drvload.exe", "cscript.exe", "attrib.exe", "EjectOdd.exe"})
        ExpectCopyOfWintools(machine.Drive('X') / "Windows" / "System32" / tool);
}

TEST(OrlaMachine, LauncherLayout) {
    TestMachine machine("launcher");
    const fs::path kit = machine.Drive('C') / "Program Files" / "Kit";
    EXPECT_TRUE(fs::is_regular_file(kit / "Mavrel.msi"));
    // Starlo.exe and the Kit folder's Redir.exe are checked only when a Starlo binary was built;
    // otherwise the test checks just the package file.
    if (fs::exists(BinDir() / "Starlo")) {
        EXPECT_EQ(fs::file_size(kit / "Starlo.exe"), fs::file_size(BinDir() / "Starlo"));
        ExpectCopyOfWintools(kit / "Redir.exe");
    }
}

TEST(OrlaMachine, ShowPrintsDrivesAndPackages) {
    TestMachine machine("launcher");
    // One install comes first, so show has a package to list.
    ASSERT_EQ(machine.Run("msiexec.exe /i \"C:\\Program Files\\Kit\\Mavrel.msi\" /quiet").exitCode, 0);
    ToolResult shown = RunBuilt("orla-machine", {"show", machine.folder().string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // Each fragment is looked for anywhere in show's output, so the order of the lines and the
    // text around them may vary.
    for (const char* part :
         {"System: platform 2, version 6.0", "SystemDrive = X:", "X:  ramdisk", "label \"PE\"", "C:  fixed",
          "size 65536 MB", "Battery: none", "C:\\Program Files\\Kit\\Mavrel.msi = installed"})
        EXPECT_NE(shown.out.find(part), std::string::npos) << part << "\n" << shown.out;
}

TEST(OrlaMachine, SetAddsChangesAndRemovesKeys) {
    TestMachine machine("blank");
    // Set takes section.key=value, with the section being everything before the last dot:
    // "disk.0.image" gives section disk.0 and key image.
    machine.Set("disk.0.image=disks/d0.img");
    machine.Set("battery.status=2");
    // Setting the same key again replaces its value, so status reads 1, not 2.
    machine.Set("battery.status=1");
    IniFile ini = MachineIni(machine);
    EXPECT_EQ(ini.GetOr("disk.0", "image", ""), "disks/d0.img");
    EXPECT_EQ(ini.GetOr("battery", "status", ""), "1");
    // An empty value removes the key, and the section goes away with its last key.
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
    // Without a working folder, run starts in the root of the system drive; CD prints it followed
    // by CRLF.
    EXPECT_EQ(machine.Run("cmd.exe /c CD").out, "X:\\\r\n");
    EXPECT_EQ(machine.Run("cmd.exe /c CD", "C:\\").out, "C:\\\r\n");
    // The command's relative paths land in the machine, not in the host's current folder.
    EXPECT_EQ(machine.Run("cmd.exe /c ECHO x> rel.txt").exitCode, 0);
    EXPECT_TRUE(fs::exists(machine.Drive('X') / "rel.txt"));
}

TEST(OrlaMachine, BadUseExitsWith2) {
    // A host folder with no machine in it, used for the cases that name a missing machine.
    TempDir empty;
    TestMachine machine("blank");
    const std::string m = machine.folder().string();
    // Each case is a whole argument list for orla-machine; the trailing remarks give the reason
    // where it is not plain.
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
        // Every case must exit with 2 and write something to stderr; the failure output names the
        // command and its last argument.
        EXPECT_EQ(result.exitCode, 2) << args[0] << " " << args.back();
        EXPECT_FALSE(result.err.empty()) << args[0] << " " << args.back();
    }
}

// Assignments the file could carry quoted but no machine means, and changes that would make the machine
// unusable: refused with exit 2, the file left as it was.
TEST(OrlaMachine, SetRefusesWhatWouldBreakTheMachine) {
    TestMachine machine("blank");
    // The file's text before any attempt; each refused set must leave it exactly like this.
    const std::string before = orla::test::ReadFile(machine.folder() / "machine.ini");
    const std::pair<const char*, const char*> cases[] = {
        {"battery.status=2\n[drive.Z]\npath = /",
         "the value \"2\\n[drive.Z]\\npath = /\" may not hold a line break"},
        {"battery.status=2\r[drive.Z]", "may not hold a line break"},
        {"drive.Z].path=/", "the section name \"drive.Z]\" may not hold \"]\" or a line break"},
        {"x\n[drive.Z].path=/", "the section name \"x\\n[drive.Z]\" may not hold"},
        {"drive.C.pa\nth=drives/C", "the key \"pa\\nth\" may not hold a line break"},
        {"drive.Z.path=/", "machine.ini line 24: path \"/\" does not stay inside the machine folder"},
        {"drive.C.path=../..", "does not stay inside the machine folder"},
        {"drive.C.size_mb=abc",
         "size_mb must be a whole number of megabytes from 0 to 1073741824, not \"abc\""},
        {"disk.0.image=/etc/passwd", "image \"/etc/passwd\" does not stay inside the machine folder"},
    };
    // Each assignment is tried on its own against the same unchanged file, so the cases do not
    // depend on one another.
    for (const auto& [assignment, message] : cases) {
        ToolResult result = RunBuilt("orla-machine", {"set", machine.folder().string(), assignment});
        EXPECT_EQ(result.exitCode, 2) << assignment;
        EXPECT_NE(result.err.find(message), std::string::npos) << assignment << ": " << result.err;
        EXPECT_EQ(orla::test::ReadFile(machine.folder() / "machine.ini"), before) << assignment;
    }
}

TEST(OrlaMachine, SetKeepsBlanksAndSemicolonsOfAValue) {
    TestMachine machine("blank");
    // The leading and trailing blanks and the semicolon must survive, so the value is neither
    // trimmed nor cut at a comment sign.
    machine.Set("env.Note=  a ; b  ");
    // The quotes, and the backslash before a quote, are kept as written rather than unquoted.
    machine.Set("env.Quoted=\"C:\\dir\\\" x");
    EXPECT_EQ(MachineIni(machine).Get("env", "Note"), "  a ; b  ");
    EXPECT_EQ(MachineIni(machine).Get("env", "Quoted"), "\"C:\\dir\\\" x");
    // The programs on the machine see the value as set.
    EXPECT_EQ(machine.Run("cmd.exe /c ECHO [%Note%]").out, "[  a ; b  ]\r\n");
}

// The machine file spoilt by hand: show, run and install say why once and exit 2; set can mend it.
TEST(OrlaMachine, AnUnusableMachineIsReportedOnceAndCanBeMended) {
    TestMachine machine("blank");
    const fs::path file = machine.folder() / "machine.ini";
    std::string text = orla::test::ReadFile(file);
    // This finds the C: size line that the blank layout writes; 15 is the length of "size_mb =
    // 65536".
    const size_t size = text.find("size_mb = 65536");
    ASSERT_NE(size, std::string::npos);
    // -5 lies outside the allowed range of 0 to 1073741824, which makes the file unusable.
    text.replace(size, 15, "size_mb = -5");
    orla::test::WriteFile(file, text);
    const std::string m = machine.folder().string();
    const std::vector<std::vector<std::string>> uses = {
        {"show", m}, {"run", m, "--", "cmd.exe /c ECHO x"}, {"install", m, "wintools", "C:\\Tool.exe"}};
    for (const auto& args : uses) {
        ToolResult result = RunBuilt("orla-machine", args);
        EXPECT_EQ(result.exitCode, 2) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        const std::string said = "The machine " + m + " cannot be used: machine.ini line 22: size_mb must be";
        EXPECT_EQ(result.err.find(said), 0u) << args[0] << ": " << result.err;
        EXPECT_EQ(result.err.find(said, 1), std::string::npos) << args[0] << ": " << result.err;
    }
    // The refused install copied nothing into C:.
    EXPECT_FALSE(fs::exists(machine.Drive('C') / "Tool.exe"));
    // set still works on the unusable file and mends it, and show then succeeds.
    machine.Set("drive.C.size_mb=1024");
    EXPECT_EQ(RunBuilt("orla-machine", {"show", m}).exitCode, 0);
}

// A stand-in started on an unusable machine says why once and finds no drive, as on a machine without any.
TEST(OrlaMachine, AToolOnAnUnusableMachineSaysWhyAndFindsNoDrive) {
    TestMachine machine("restore", {"--wim-mb", "1"});
    const fs::path drvload = machine.Drive('X') / "Windows" / "System32" / "drvload.exe";
    // An appended [drive.Q] whose path is "/" points outside the machine folder, so the file fails
    // its checks.
    orla::test::WriteFile(machine.folder() / "machine.ini",
                          orla::test::ReadFile(machine.folder() / "machine.ini") + "[drive.Q]\npath = /\n");
    orla::test::RunOptions options;
    // The tool is started straight on the host and learns its machine only through ORLA_MACHINE.
    options.env["ORLA_MACHINE"] = machine.folder().string();
    ToolResult result = orla::test::RunHost({drvload.string(), "X:\\Windows\\inf\\battery.inf"}, options);
    EXPECT_EQ(result.exitCode, 2);
    const std::string said = "cannot be used: machine.ini line ";
    EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
    // A second search, starting one past the first match, must find nothing, so the reason is
    // printed once.
    EXPECT_EQ(result.err.find(said, result.err.find(said) + 1), std::string::npos) << result.err;
    // drvload still runs and reports its own failure to load, just as on a machine with no drive.
    EXPECT_NE(result.err.find("Unable to load"), std::string::npos) << result.err;
    EXPECT_EQ(machine.Events(), "");
}

TEST(OrlaMachine, RunAndInstallTakeOnlyWindowsPathsOfTheMachine) {
    TestMachine machine("blank");
    TempDir outside;
    const std::string m = machine.folder().string();
    // Every working folder here is refused: a host path, a relative folder, the drive-relative
    // C:Temp, a UNC share, and a climb with ..\..
    for (const std::string& cwd : {outside.path().string(), std::string("Temp"), std::string("C:Temp"),
                                   std::string("\\\\server\\share"), std::string("..\\..")}) {
        ToolResult result =
            RunBuilt("orla-machine", {"run", m, "--cwd", cwd, "--", "cmd.exe /c ECHO x> leak.txt"});
        EXPECT_EQ(result.exitCode, 2) << cwd;
        EXPECT_NE(result.err.find("--cwd must be a Windows path of the machine such as C:\\Temp, not \"" +
                                  cwd + "\""),
                  std::string::npos)
            << result.err;
    }
    // The install place must likewise be an absolute Windows path of the machine; a host path and
    // relative names are refused.
    for (const std::string& place :
         {(outside / "x.exe").string(), std::string("x.exe"), std::string("..\\x.exe")}) {
        ToolResult result = RunBuilt("orla-machine", {"install", m, "wintools", place});
        EXPECT_EQ(result.exitCode, 2) << place;
        EXPECT_NE(result.err.find("must be a Windows path of the machine"), std::string::npos) << result.err;
    }
    // Neither the host folder nor X: received any file from the refused commands.
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_FALSE(fs::exists(machine.Drive('X') / "leak.txt"));
}

}  // namespace
}  // namespace orla::sim::test
