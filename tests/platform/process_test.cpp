// Windows command lines on the machine: splitting, program search, starting, shell execution.
#include "platform/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "tests/support/TestSupport.h"

namespace orla {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// ---------------------------------------------------------------------------------------------------------
// SplitCommandLine

struct SplitCase {
    const char* line;
    std::vector<std::string> args;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

// Each instance compares the whole vector, so an extra empty token or a missing one fails as
// surely as a wrong character.
TEST_P(SplitCommandLineTest, FollowsTheWindowsRules) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().args);
}

// Worked example for `p a\\"b c"`: the two backslashes before the quote give one backslash, that
// quote opens a group spanning the blank, and the final quote closes it, so the second token is
// `a\b c`. An unclosed quote runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"", {}}, SplitCase{" \t ", {}}, SplitCase{"prog", {"prog"}},
        SplitCase{"  prog   a\tb  ", {"prog", "a", "b"}},
        // The program token: quotes group, backslashes stay, even before a quote.
        SplitCase{R"("C:\Program Files\Kit\x.exe" /q)", {R"(C:\Program Files\Kit\x.exe)", "/q"}},
        SplitCase{R"(C:\"Program Files"\x.exe)", {R"(C:\Program Files\x.exe)"}},
        SplitCase{R"("X:\dir\" next)", {R"(X:\dir\)", "next"}},
        // Backslashes are literal unless a quote follows them.
        SplitCase{R"(p a\\b c\)", {"p", R"(a\\b)", R"(c\)"}},
        // 2n backslashes and a quote: n backslashes, and the quote opens or closes.
        SplitCase{R"(p a\\"b c")", {"p", R"(a\b c)"}},
        // 2n+1 backslashes and a quote: n backslashes and a literal quote.
        SplitCase{R"(p a\\\"b)", {"p", R"(a\"b)"}}, SplitCase{R"(p \"a b\")", {"p", R"("a)", R"(b")"}},
        // A doubled quote inside quotes is one literal quote and the quotes stay open.
        SplitCase{R"(p "a""b c" d)", {"p", R"(a"b c)", "d"}}, SplitCase{R"(p "" x)", {"p", "", "x"}},
        SplitCase{R"(p "a b"c d)", {"p", "a bc", "d"}},
        SplitCase{R"(p "open to the end)", {"p", "open to the end"}},
        SplitCase{R"(Diskpart /S "X:\Disk Clean.sp")", {"Diskpart", "/S", R"(X:\Disk Clean.sp)"}}));

// OwnCommandLine quotes argv so that splitting it gives argv back.
TEST(OwnCommandLineTest, JoinedArgumentsSplitBackUnchanged) {
    const char* saved = std::getenv("ORLA_CMDLINE");
    std::string savedValue = saved ? saved : "";
    unsetenv("ORLA_CMDLINE");
    // Each argument needs its own quoting: a blank inside, an empty string, an embedded quote, a
    // trailing backslash that must be doubled before a closing quote, backslashes before a quote,
    // and a tab.
    std::vector<std::string> args = {
        "/opt/kit dir/tool",    "plain",    "",         "two words", R"(quote"inside)", R"(ends\)",
        R"(ends with blank\ )", R"(a\\"b)", "tab\there"};
    std::vector<char*> argv;
    // argv points into the strings in args, so args must stay alive and unresized while
    // OwnCommandLine reads it.
    for (std::string& arg : args) argv.push_back(arg.data());
    const std::string joined = OwnCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(SplitCommandLine(joined), args) << joined;

    // With the variable set, argv is ignored and the raw text comes back unchanged, runs of blanks
    // included.
    setenv("ORLA_CMDLINE", R"(X:\Tools\t.exe  "raw"   line)", 1);
    EXPECT_EQ(OwnCommandLine(static_cast<int>(argv.size()), argv.data()), R"(X:\Tools\t.exe  "raw"   line)");
    // Puts the variable back as it was, so later tests in this process see the inherited
    // environment.
    if (saved)
        setenv("ORLA_CMDLINE", savedValue.c_str(), 1);
    else
        unsetenv("ORLA_CMDLINE");
}

// Both ends must carry FD_CLOEXEC, so a started child inherits only the descriptors handed to it
// through ProcessOptions.
TEST(CreatePipeTest, BothEndsCloseOnExec) {
    Result<Pipe> pipe = CreatePipe();
    ASSERT_TRUE(pipe) << pipe.error().message;
    EXPECT_TRUE(fcntl(pipe->readFd, F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(fcntl(pipe->writeFd, F_GETFD) & FD_CLOEXEC);
    close(pipe->readFd);
    close(pipe->writeFd);
}

// ---------------------------------------------------------------------------------------------------------
// A machine written by hand: C: (fixed) and X: (the system drive), and an [env] with entries of its own.

class ProcessTest : public ::testing::Test {
  protected:
    // Drive letters map to folders under the machine folder. The [env] section holds an entry of
    // its own and ORLA_SHADOWED, which a test below hides with a host variable.
    void SetUp() override {
        WriteFile(dir_ / "machine.ini",
                  "[env]\nSystemDrive = X:\nSystemRoot = X:\\Windows\nTemp = X:\\Temp\n"
                  "OrlaFromMachine = machine value\nORLA_SHADOWED = machine\n"
                  "[drive.C]\ntype = fixed\npath = drives/C\n"
                  "[drive.X]\ntype = ramdisk\npath = drives/X\n");
        fs::create_directories(dir_ / "drives/C/Work");
        fs::create_directories(dir_ / "drives/X/Windows/System32");
        // The machine is set up only after its ini file and drive folders exist.
        machine_ = std::make_unique<test::ScopedMachine>(dir_.path());
        oldCwd_ = fs::current_path();
    }
    void TearDown() override {
        // The folder is restored before the machine and the temporary folder go away, so the
        // process is not left inside a removed folder.
        fs::current_path(oldCwd_);
        machine_.reset();
    }

    // Host("drives/C/Work") is the host folder that C:\Work names on this machine.
    fs::path Host(const std::string& relative) const { return dir_ / relative; }

    void Executable(const std::string& relative, const std::string& content) const {
        WriteFile(Host(relative), content);
        // owner_all sets the execute bit. FindProgram needs only the files to exist and be
        // executable, not to be real programs.
        fs::permissions(Host(relative), fs::perms::owner_all);
    }

    // A program that writes its arguments, current folder and environment to standard output.
    void Probe(const std::string& relative) const {
        test::WriteScriptProgram(Host(relative),
                                 "for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
                                 "printf 'cwd=%s\\n' \"$(pwd -P)\"\n"
                                 "env\n");
    }

    // A program that leaves its raw command line in the machine folder and ends with the given code.
    void Recorder(const std::string& relative, int exitCode) const {
        test::WriteScriptProgram(Host(relative),
                                 "printf '%s' \"$ORLA_CMDLINE\" > \"$ORLA_MACHINE/cmdline\"\nexit " +
                                     std::to_string(exitCode) + "\n");
    }
    std::string RecordedCommandLine() const { return ReadFile(Host("cmdline")); }

    // Runs the command line with standard output into a pipe and returns what the child wrote.
    std::string Capture(const std::string& commandLine, ProcessOptions options = {}) const {
        Result<Pipe> pipe = CreatePipe();
        EXPECT_TRUE(pipe);
        // The child's standard output is the pipe's write end. The options are taken by value, so
        // the caller's copy is untouched.
        options.stdoutFd = pipe->writeFd;
        Result<ProcessHandle> started = StartProcess(commandLine, options);
        // The parent closes its own write end at once. Without this, read would never return 0,
        // because this process would still hold a writer.
        close(pipe->writeFd);
        std::string out;
        char buffer[4096];
        ssize_t n;
        // The pipe is drained to end of file before WaitProcess. Waiting first could hang a child
        // that fills the pipe buffer.
        while ((n = read(pipe->readFd, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        close(pipe->readFd);
        // The start result is checked only after both pipe ends are closed, so a failed start
        // still releases them.
        EXPECT_TRUE(started) << started.error().message;
        if (started) {
            // Capture also requires exit code 0 from every child it runs.
            EXPECT_EQ(WaitProcess(*started), 0);
        }
        return out;
    }

    // Splits at '\n' and keeps the lines that begin with prefix, with the prefix removed. An empty
    // prefix keeps every line. Example: "arg=a\ncwd=/x\n" with prefix "arg=" gives {"a"}. A final
    // newline adds no empty line, because the loop stops at text.size().
    static std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
        std::vector<std::string> out;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
            start = end + 1;
        }
        return out;
    }

    // Parses Probe's env output as name=value, split at the first '='. It skips Probe's own arg=
    // and cwd= lines. A name seen twice keeps its last value.
    static std::map<std::string, std::string> Environment(const std::string& text) {
        std::map<std::string, std::string> env;
        for (const std::string& line : Lines(text, "")) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos && line.rfind("arg=", 0) != 0 && line.rfind("cwd=", 0) != 0)
                env[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return env;
    }

    // dir_ is declared first, so it is destroyed last, after machine_ has been reset.
    test::TempDir dir_;
    std::unique_ptr<test::ScopedMachine> machine_;
    fs::path oldCwd_;
};

// tool.exe exists both in System32 and in the current folder, and System32 wins. Without an
// extension, .exe is tried before .com and .com before .bat, and .cmd is found too. A name that
// already has an extension comes back exactly as written, case included.
TEST_F(ProcessTest, FindProgramSearchesTheSystemFolderThenTheCurrentFolder) {
    for (const char* file :
         {"drives/X/Windows/System32/tool.exe", "drives/C/Work/tool.exe", "drives/C/Work/only.cmd",
          "drives/C/Work/both.com", "drives/C/Work/both.bat", "drives/C/Work/order.exe",
          "drives/C/Work/order.com", "drives/C/Work/sub/deep.exe"})
        Executable(file, "#!/bin/sh\n");
    // A folder named folder.exe is no program, so "folder" appears in the missing list below.
    fs::create_directories(Host("drives/X/Windows/System32/folder.exe"));
    // The current folder becomes C:\Work, so relative names such as sub\deep resolve under it.
    fs::current_path(Host("drives/C/Work"));

    const std::vector<std::pair<std::string, std::string>> found = {
        {"tool", R"(X:\Windows\System32\tool.exe)"},
        {"tool.exe", R"(X:\Windows\System32\tool.exe)"},
        {"only", R"(C:\Work\only.cmd)"},
        {"order", R"(C:\Work\order.exe)"},  // .exe before .com
        {"both", R"(C:\Work\both.com)"},    // .com before .bat
        {R"(sub\deep)", R"(C:\Work\sub\deep.exe)"},
        {R"(C:\Work\only)", R"(C:\Work\only.cmd)"},
        {R"(c:\work\ONLY.CMD)", R"(c:\work\ONLY.CMD)"},
    };
    for (const auto& [name, expected] : found) {
        Result<std::string> program = FindProgram(name);
        ASSERT_TRUE(program) << name << ": " << program.error().message;
        EXPECT_EQ(*program, expected) << name;
    }
    // C:\Work\tool.com fails even though tool.exe sits in that folder, because an extension given
    // is not swapped for another. Q: is not on the machine, and an empty name fails.
    for (const char* missing : {"missing", "folder", R"(C:\Work\tool.com)", R"(Q:\tool.exe)", ""})
        EXPECT_FALSE(FindProgram(missing)) << missing;
}

TEST_F(ProcessTest, ChildGetsSplitArgumentsMachineEnvironmentAndRawCommandLine) {
    Probe("drives/X/Tools/probe.exe");
    // The names differ only in case. The machine's ORLA_SHADOWED must not reach the child next to
    // the host's orla_shadowed.
    setenv("orla_shadowed", "parent", 1);  // present under another case: the machine's entry stays out
    // A stale value in this process must be replaced by the launched line.
    setenv("ORLA_CMDLINE", "stale", 1);
    // The path differs in case from the host file (TOOLS, Probe), so lookup ignores case. `c\\"d
    // e"` becomes `c\d e`, and `last\` keeps its backslash because no quote follows it.
    const std::string line = R"(X:\TOOLS\Probe.exe  "two words"   c\\"d e" last\)";
    const std::string out = Capture(line);
    // Unset at once so the variables cannot leak into later tests.
    unsetenv("orla_shadowed");
    unsetenv("ORLA_CMDLINE");

    EXPECT_EQ(Lines(out, "arg="), (std::vector<std::string>{"two words", R"(c\d e)", R"(last\)"}));
    std::map<std::string, std::string> env = Environment(out);
    EXPECT_EQ(env["ORLA_CMDLINE"], line);
    EXPECT_EQ(env["ORLA_MACHINE"], dir_.path().string());
    EXPECT_EQ(env["OrlaFromMachine"], "machine value");
    EXPECT_EQ(env["SystemDrive"], "X:");
    EXPECT_EQ(env["orla_shadowed"], "parent");
    EXPECT_EQ(env.count("ORLA_SHADOWED"), 0u);
}

// An unquoted program path with blanks is read as the loader reads it: the shortest prefix ending at a
// blank that names a program wins, the rest are its arguments.
TEST_F(ProcessTest, UnquotedProgramPathWithBlanksIsReadOnToTheFirstProgram) {
    Probe("drives/C/Program Files/Kit/Creator/Restore/probe.exe");
    EXPECT_EQ(Lines(Capture(R"(C:\Program Files\Kit\Creator\Restore\probe.exe  /driver D:)"), "arg="),
              (std::vector<std::string>{"/driver", "D:"}));
    EXPECT_EQ(Lines(Capture(R"(C:\Program Files\Kit\Creator\Restore\probe.exe)"), "arg="),
              std::vector<std::string>{});
    // No prefix of this line names a program, so nothing starts.
    EXPECT_FALSE(StartProcess(R"(C:\Program Files\Kit\Nothing here.exe /a)"));

    // Once C:\Program.exe exists, "C:\Program" is the shortest prefix that names a program, with
    // .exe added. Everything after it becomes arguments.
    Probe("drives/C/Program.exe");
    EXPECT_EQ(Lines(Capture(R"(C:\Program Files\Kit\Creator\Restore\probe.exe /a)"), "arg="),
              (std::vector<std::string>{R"(Files\Kit\Creator\Restore\probe.exe)", "/a"}))
        << "the shorter prefix names a program first";
}

TEST_F(ProcessTest, ChildStartsInTheGivenFolderAndOutputGoesToTheGivenDescriptors) {
    Probe("drives/X/Tools/probe.exe");
    ProcessOptions options;
    // The lowercase folder name still resolves to drives/C/Work. The check compares against the
    // canonical path because the probe prints pwd -P.
    options.currentFolder = R"(c:\work)";
    const std::string out = Capture(R"(X:\Tools\probe.exe)", options);
    EXPECT_EQ(Lines(out, "cwd="), std::vector<std::string>{fs::canonical(Host("drives/C/Work")).string()});

    options.currentFolder = R"(C:\NoSuchFolder)";
    // A folder that does not exist makes the start fail instead of running the child somewhere
    // else.
    EXPECT_FALSE(StartProcess(R"(X:\Tools\probe.exe)", options));
}

TEST_F(ProcessTest, AMachineNamedRelativelyIsFoundFromTheChildsFolder) {
    Probe("drives/X/Tools/probe.exe");
    // The machine is named by a path relative to the parent folder. The child starts in C:\Work, a
    // different host folder, yet must receive an absolute ORLA_MACHINE built from this process's
    // folder.
    fs::current_path(dir_.path().parent_path());
    test::ScopedMachine relative(dir_.path().filename());
    ProcessOptions options;
    options.currentFolder = R"(C:\Work)";
    const std::string out = Capture(R"(X:\Tools\probe.exe)", options);
    EXPECT_EQ(Environment(out)["ORLA_MACHINE"], (fs::current_path() / dir_.path().filename()).string());
}

TEST_F(ProcessTest, FailuresToFindOrExecuteAreReported) {
    test::WriteScriptProgram(Host("drives/X/Tools/plain.exe"), "");
    // The file exists but lacks the execute bit. This case and the others (a missing file, an
    // unknown name, an unmapped drive, a blank line) must each fail with a non-empty message.
    fs::permissions(Host("drives/X/Tools/plain.exe"), fs::perms::owner_read);  // not executable on the host
    for (const char* line :
         {R"(X:\Tools\missing.exe)", R"(X:\Tools\plain.exe a)", "nosuchprogram /x", R"(Q:\x.exe)", "   "}) {
        Result<ProcessHandle> started = StartProcess(line);
        EXPECT_FALSE(started) << line;
        if (!started) {
            EXPECT_FALSE(started.error().message.empty());
        }
    }
}

// Only the kit's own built programs start: a script or any other file named as a program is refused as
// the platform refuses a file that is no valid program, and the host never carries it out.
TEST_F(ProcessTest, FilesThatAreNoBuiltProgramAreNotStarted) {
    const std::string mark = Host("ran").string();
    const std::pair<const char*, std::string> files[] = {
        {"drives/X/Temp/setup.exe", "#!/bin/sh\ntouch '" + mark + "'\n"},
        {"drives/X/Temp/garbage.exe", std::string("\x01\x02\x03 not a program")},
        {"drives/X/Temp/short.exe",
         "\x7f"
         "EL"},
        {"drives/X/Temp/empty.exe", ""},
    };
    for (const auto& [file, content] : files) {
        Executable(file, content);
        const std::string program = "X:\\Temp\\" + fs::path(file).filename().string();
        // Each file must be refused with code 193 and this exact message, whatever its content.
        Result<int> ran = RunProcess(program);
        ASSERT_FALSE(ran) << file;
        EXPECT_EQ(ran.error().code, 193) << file;
        EXPECT_EQ(ran.error().message, program + " is not a valid Win32 application.");
    }
    EXPECT_FALSE(fs::exists(mark));
}

// The machine file is outside input: its [env] entries that the host's loader or C library would act on
// reach no program, each dropped with a line naming it; this process's own environment passes unchanged.
TEST_F(ProcessTest, MachineEnvironmentCannotSteerTheHostLoader) {
    std::string ini = ReadFile(dir_ / "machine.ini");
    // The text goes right after "[env]\n" (6 characters), so it lands inside that section.
    // ld_library_path is lowercase on purpose and must still be dropped.
    ini.insert(ini.find("[env]\n") + 6,
               "LD_PRELOAD = /nonexistent/preload.so\nld_library_path = /x\n"
               "GCONV_PATH = /x\nMALLOC_CHECK_ = 3\nTMPDIR = /x\nSafeName = kept\n");
    WriteFile(dir_ / "machine.ini", ini);
    Probe("drives/X/Tools/probe.exe");
    // A host variable in this process's own environment passes through unchanged. Only the
    // machine's entries are filtered.
    setenv("TZDIR", "/usr/share/zoneinfo", 1);
    // The dropped-entry lines are printed while the child is being started, so stderr is captured
    // around Capture.
    testing::internal::CaptureStderr();
    const std::string out = Capture(R"(X:\Tools\probe.exe)");
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("TZDIR");
    std::map<std::string, std::string> env = Environment(out);
    EXPECT_EQ(env["SafeName"], "kept");
    EXPECT_EQ(env["TZDIR"], "/usr/share/zoneinfo");
    for (const char* name : {"LD_PRELOAD", "ld_library_path", "GCONV_PATH", "MALLOC_CHECK_", "TMPDIR"}) {
        EXPECT_EQ(env.count(name), 0u) << name;
        // One line per dropped name, in the form "machine.ini: [env] NAME is not passed to
        // programs".
        EXPECT_NE(err.find(std::string("machine.ini: [env] ") + name + " is not passed to programs\n"),
                  std::string::npos)
            << err;
    }
}

TEST_F(ProcessTest, RunProcessReturnsTheExitCode) {
    Recorder("drives/X/Tools/seven.exe", 7);
    // RunProcess starts the program, waits, and returns the child's exit code as its value.
    Result<int> code = RunProcess(R"(X:\Tools\seven.exe)");
    ASSERT_TRUE(code) << code.error().message;
    EXPECT_EQ(*code, 7);
}

TEST_F(ProcessTest, WholeWindowsExitCodesReachTheParent) {
    // A child reports its whole code on the channel named by ORLA_EXIT_FD; only a report that agrees with
    // the host's 8-bit status counts.
    struct Case {
        const char* report;
        int status;
        int expected;
    } cases[] = {{"1619", 1619 & 0xFF, 1619}, {"9009", 9009 & 0xFF, 9009}, {"1619", 7, 7}, {"junk", 3, 3}};
    for (const Case& c : cases) {
        test::WriteScriptProgram(Host("drives/X/Tools/code.exe"),
                                 std::string("eval \"printf '%s' '") + c.report +
                                     "' >&$ORLA_EXIT_FD\"\nexit " + std::to_string(c.status) + "\n");
        Result<int> code = RunProcess(R"(X:\Tools\code.exe)");
        ASSERT_TRUE(code) << code.error().message;
        EXPECT_EQ(*code, c.expected) << c.report;
    }
}

TEST_F(ProcessTest, BatchFilesRunThroughTheCommandInterpreter) {
    // cmd.exe is a Recorder, so the test sees the line built for the interpreter instead of
    // running the batch file.
    Recorder("drives/X/Windows/System32/cmd.exe", 0);
    WriteFile(Host("drives/C/job.cmd"), "@ECHO off\r\n");
    Result<int> code = RunProcess(R"(C:\job.cmd  one "two")");
    ASSERT_TRUE(code) << code.error().message;
    // The interpreter path and /c come first, then the original line verbatim, double blank and
    // quotes included.
    EXPECT_EQ(RecordedCommandLine(), R"(X:\Windows\System32\cmd.exe /c C:\job.cmd  one "two")");
}

TEST_F(ProcessTest, ShellExecutionUsesTheFixedAssociations) {
    Recorder("drives/X/Windows/System32/cmd.exe", 0);
    Recorder("drives/X/Windows/System32/cscript.exe", 0);
    Recorder("drives/X/Windows/System32/msiexec.exe", 3);
    Recorder("drives/C/Kit/setup.exe", 5);
    for (const char* document :
         {"drives/C/Kit/a b.cmd", "drives/C/Kit/s.BAT", "drives/C/Kit/v.vbs", "drives/C/Kit/Mavrel.msi"})
        WriteFile(Host(document), "");

    struct Case {
        std::string file, parameters, commandLine;
        int exitCode;
    };
    // A path with blanks gets quoted, and empty parameters add nothing. The extension check
    // ignores case (.BAT). Scripts go to cscript and packages to msiexec /package. The bare name
    // cmd is searched for, and an .exe runs directly. Each program's exit code comes back to the
    // caller.
    const std::vector<Case> cases = {
        {R"(C:\Kit\a b.cmd)", "x", R"(X:\Windows\System32\cmd.exe /c "C:\Kit\a b.cmd" x)", 0},
        {R"(C:\Kit\s.BAT)", "", R"(X:\Windows\System32\cmd.exe /c "C:\Kit\s.BAT")", 0},
        {R"(C:\Kit\v.vbs)", "//nologo", R"(X:\Windows\System32\cscript.exe "C:\Kit\v.vbs" //nologo)", 0},
        {R"(C:\Kit\Mavrel.msi)", "/quiet",
         R"(X:\Windows\System32\msiexec.exe /package "C:\Kit\Mavrel.msi" /quiet)", 3},
        {"cmd", R"(/c start /w msiexec /package "C:\Kit\Mavrel.msi" /quiet)",
         R"(X:\Windows\System32\cmd.exe /c start /w msiexec /package "C:\Kit\Mavrel.msi" /quiet)", 0},
        {R"(C:\Kit\setup.exe)", "/s", R"(C:\Kit\setup.exe /s)", 5},
    };
    for (const Case& c : cases) {
        // The old record is removed, so a case that starts nothing cannot pass on the previous
        // case's line.
        fs::remove(Host("cmdline"));
        Result<int> code = ShellExecuteAndWait(c.file, c.parameters, true);
        ASSERT_TRUE(code) << c.file << ": " << code.error().message;
        EXPECT_EQ(*code, c.exitCode) << c.file;
        EXPECT_EQ(RecordedCommandLine(), c.commandLine) << c.file;
    }
    // A missing document and an unknown program name both fail.
    EXPECT_FALSE(ShellExecuteAndWait(R"(C:\Kit\missing.msi)", "", true));
    EXPECT_FALSE(ShellExecuteAndWait("nosuchprogram", "", true));
}

// A drive may not map a folder outside the machine, so a copy of this test program runs from drive C: and
// prints its own path with the probe below.
TEST_F(ProcessTest, ModuleFileNameIsThePathOfTheProgramInTheMachine) {
    // A copy of this test binary is placed in the machine, read through Linux's /proc/self/exe.
    fs::copy_file("/proc/self/exe", Host("drives/C/Work/tests.exe"));
    test::RunOptions options;
    options.env["ORLA_MACHINE"] = dir_.path().string();
    // The copy runs only the disabled probe test below, on the host with ORLA_MACHINE set.
    const test::ToolResult probe =
        test::RunHost({Host("drives/C/Work/tests.exe").string(), "--gtest_also_run_disabled_tests",
                       "--gtest_filter=ModuleFileNameProbe.*"},
                      options);
    // ModuleFileName must report the machine path of the copy, not its host path.
    EXPECT_NE(probe.out.find("module: C:\\Work\\tests.exe\n"), std::string::npos) << probe.out << probe.err;
}

TEST(ModuleFileNameProbe, DISABLED_PrintsTheModuleFileName) {
    std::printf("module: %s\n", ModuleFileName().c_str());
}

}  // namespace
}  // namespace orla
