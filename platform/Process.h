// Starting programs on the machine from Windows command lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace orla {

// Splits a command line with the Windows rules (quotes, backslashes before quotes, doubled quotes).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Finds the program of a command line: an absolute Windows path, or a bare name searched in the system
// folder and then the current folder, trying .exe, .com, .cmd, .bat. Returns the Windows path.
Result<std::string> FindProgram(std::string_view program);

// Where the program part of a command line ends, as the loader reads it: a quoted first word, or an unquoted
// one naming a program, ends at its blank; an unquoted first word naming none is read on over each
// following blank ("C:\Program Files\Kit\x.exe /a" tries C:\Program, then C:\Program Files\Kit\x.exe)
// and the first prefix naming a program wins. With none, the first word.
std::size_t LeadingProgramLength(std::string_view commandLine);

struct ProcessOptions {
    bool hidden = true;         // show state; kept for the UI back end, nothing to show here
    int stdoutFd = -1;          // -1: inherit; otherwise the child's standard output
    int stderrFd = -1;          // -1: inherit; otherwise the child's standard error
    std::string currentFolder;  // Windows path; empty: the caller's
};

struct ProcessHandle {
    int pid = -1;
    int exitCodeFd = -1;  // read end of the channel on which the child reports its whole exit code
};

// Starts the command line the way the Windows loader would: the program found by FindProgram gets the
// split arguments, the machine's environment, ORLA_MACHINE and ORLA_CMDLINE (the raw line). A .cmd or
// .bat program runs through "%SystemRoot%\System32\cmd.exe /c". The machine's [env] entries the host's
// loader would act on (UnsafeForPrograms) are left out, each told in one line on standard error. The
// program file and the current folder are opened and checked, and the child starts from those handles.
// Fails when the program cannot be found or started; with code 193 ("... is not a valid Win32
// application.") for a file that is not one of the kit's built executables.
Result<ProcessHandle> StartProcess(std::string_view commandLine, const ProcessOptions& options = {});

// Waits for the process to end and returns its exit code: the whole 32-bit Windows code where the child
// reported it with ExitProcess, else the host's 8-bit exit status.
int WaitProcess(ProcessHandle process);

// Ends this process with a Windows exit code (1619, 9009, ...). A host exit status keeps only the low
// 8 bits, so the whole code also goes to the parent over the channel StartProcess gave this process.
[[noreturn]] void ExitProcess(int code);

// Starts the command line and waits for it; returns the exit code.
Result<int> RunProcess(std::string_view commandLine, const ProcessOptions& options = {});

// Shell execution with the fixed associations (.cmd/.bat through cmd.exe /c, .vbs through cscript.exe,
// .msi through msiexec.exe /package); any other file starts as a program. Waits for the started process.
Result<int> ShellExecuteAndWait(std::string_view file, std::string_view parameters, bool hidden);

// A pipe whose ends are closed on exec unless handed to a child through ProcessOptions.
struct Pipe {
    int readFd = -1;
    int writeFd = -1;
};
Result<Pipe> CreatePipe();

// The raw command line of this process as its starter wrote it (ORLA_CMDLINE), or argv joined with the
// Windows quoting rules when the process was started from a host shell.
std::string OwnCommandLine(int argc, char** argv);

// The Windows path of the running program's file (the executable mapped back through the drive table).
std::string ModuleFileName();

}  // namespace orla
