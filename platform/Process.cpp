#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Confinement.h"
#include "Environment.h"
#include "Files.h"
#include "IniFile.h"
#include "Machine.h"
#include "Paths.h"

extern char** environ;

namespace orla {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The last component of a Windows path.
std::string_view BaseName(std::string_view path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The extension of the last component, upper case with its dot (".CMD"), or empty.
std::string UpperExtension(std::string_view path) {
    const std::string_view name = BaseName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : ToUpperAscii(name.substr(dot));
}

bool IsAbsolute(std::string_view path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

bool IsProgramFile(const std::string& path) { return PathExists(path) && !IsFolder(path); }

// The path itself when it names an extension, else the path with each program extension in turn.
std::vector<std::string> Candidates(const std::string& path) {
    if (!UpperExtension(path).empty()) return {path};
    std::vector<std::string> out;
    for (const char* extension : {".exe", ".com", ".cmd", ".bat"}) out.push_back(path + extension);
    return out;
}

std::string JoinFolder(const std::string& folder, std::string_view name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + std::string(name);
    return folder + "\\" + std::string(name);
}

std::string QuoteIfBlank(std::string_view text) {
    if (text.find_first_of(" \t") == std::string_view::npos) return std::string(text);
    return "\"" + std::string(text) + "\"";
}

bool IsBatchFile(std::string_view path) {
    const std::string extension = UpperExtension(path);
    return extension == ".CMD" || extension == ".BAT";
}

// Names the descriptor on which a child reports its whole exit code to the process that started it.
constexpr const char* kExitCodeVariable = "ORLA_EXIT_FD";

// This process's own exit-code channel, if its starter gave it one.
int OwnExitCodeFd() {
    const char* text = std::getenv(kExitCodeVariable);
    if (!text || !*text) return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    return *end == '\0' && fd > 2 && fd < 65536 ? static_cast<int>(fd) : -1;
}

// The child's environment: this process's, then the machine's [env] entries it does not already have (but
// none the host's loader would act on), ORLA_CMDLINE holding the raw command line and the child's own
// exit-code channel.
std::vector<std::string> ChildEnvironment(std::string_view commandLine, int exitCodeFd) {
    std::vector<std::string> entries;
    std::vector<std::string> names;
    // A machine named by a relative path is still found from the child's own current folder.
    const std::filesystem::path machineFolder = MachineFolder();
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        const size_t eq = text.find('=');
        if (eq == std::string_view::npos) continue;
        names.emplace_back(text.substr(0, eq));
        if (names.back() == "ORLA_MACHINE" && !machineFolder.empty())
            entries.push_back("ORLA_MACHINE=" + machineFolder.string());
        else if (names.back() != "ORLA_CMDLINE" && names.back() != kExitCodeVariable)
            entries.emplace_back(text);
    }
    names.emplace_back("ORLA_CMDLINE");
    names.emplace_back(kExitCodeVariable);
    const MachineState machine = LoadMachine();
    for (const IniFile::Section& section : machine.ini.Sections()) {
        if (!EqualsNoCase(section.name, "env")) continue;
        for (const IniFile::Entry& entry : section.entries) {
            if (entry.key.empty()) continue;
            bool present = false;
            for (const std::string& name : names) present = present || EqualsNoCase(name, entry.key);
            if (present) continue;
            if (UnsafeForPrograms(entry.key)) {
                // The machine file is outside input: it may not steer how the host loads the programs.
                std::fprintf(stderr, "machine.ini: [env] %s is not passed to programs\n", entry.key.c_str());
                continue;
            }
            names.push_back(entry.key);
            entries.push_back(entry.key + "=" + entry.value);
        }
    }
    entries.push_back("ORLA_CMDLINE=" + std::string(commandLine));
    entries.push_back(std::string(kExitCodeVariable) + "=" + std::to_string(exitCodeFd));
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// What the platform answers for a file that is not a program (ERROR_BAD_EXE_FORMAT).
constexpr int kBadExeFormat = 193;

// A descriptor the child's own standard streams cannot take over before it is used.
UniqueFd AboveStandardStreams(UniqueFd fd) {
    if (fd.get() > 2) return fd;
    const int above = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
    return above >= 0 ? UniqueFd(above) : std::move(fd);
}

// Opens a program for starting. The machine's programs are the kit's own built executables: a file that
// does not begin as one (a script, a document renamed .exe) is refused as the platform refuses a file
// that is no valid program, and never handed to the host to carry out.
Result<UniqueFd> OpenProgramImage(const Location& where, const std::string& program) {
    Result<UniqueFd> image = OpenLocation(where, O_RDONLY);
    if (!image) return Error{"Cannot start '" + program + "': " + image.error().message, image.error().code};
    constexpr char kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
    char magic[sizeof kElfMagic] = {};
    if (::pread(image->get(), magic, sizeof magic, 0) != static_cast<ssize_t>(sizeof magic) ||
        std::memcmp(magic, kElfMagic, sizeof magic) != 0)
        return Error{program + " is not a valid Win32 application.", kBadExeFormat};
    return AboveStandardStreams(std::move(*image));
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) return args;

    // The program token: quotes group, backslashes are plain characters (a path may end in one).
    std::string program;
    bool quoted = false;
    for (; i < n && (quoted || !IsBlank(line[i])); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else
            program += line[i];
    }
    args.push_back(std::move(program));

    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;
        std::string arg;
        quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            const char c = line[i];
            if (c == '\\') {
                size_t count = 0;
                while (i < n && line[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    // 2n backslashes and a quote: n backslashes, the quote delimits; 2n+1: n and a literal
                    // quote.
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(count, '\\');
                }
            } else if (c == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';  // a doubled quote inside quotes is one literal quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

Result<std::string> FindProgram(std::string_view program) {
    if (program.empty()) return Error{"No program named in an empty command line.", ENOENT};
    const std::string name(program);
    std::vector<std::string> folders;
    if (IsAbsolute(name)) {
        folders.push_back({});
    } else if (name.find_first_of("\\/") != std::string::npos) {
        folders.push_back(CurrentFolder());  // a relative path names a file below the current folder
    } else {
        folders.push_back(SystemFolder());
        folders.push_back(CurrentFolder());
    }
    for (const std::string& folder : folders) {
        for (const std::string& candidate : Candidates(folder.empty() ? name : JoinFolder(folder, name)))
            if (IsProgramFile(candidate)) return candidate;
    }
    return Error{
        "'" + name + "' is not a program on this machine (looked in " +
            (IsAbsolute(name) ? std::string("its own folder") : SystemFolder() + " and the current folder") +
            ").",
        ENOENT};
}

namespace {

// The program of a command line and its arguments, split where LeadingProgramLength ends the program.
Result<std::string> FindLeadingProgram(std::string_view commandLine, std::vector<std::string>& args) {
    const std::size_t end = LeadingProgramLength(commandLine);
    std::vector<std::string> program = SplitCommandLine(commandLine.substr(0, end));
    // A program read on over blanks is the prefix itself, which holds no quotes.
    if (program.size() != 1) program = {std::string(TrimWhiteSpace(commandLine.substr(0, end)))};
    args = SplitCommandLine(commandLine.substr(end));
    args.insert(args.begin(), program.front());
    return FindProgram(program.front());
}

}  // namespace

std::size_t LeadingProgramLength(std::string_view commandLine) {
    std::size_t end = commandLine.find_first_not_of(" \t");
    if (end == std::string_view::npos) return commandLine.size();
    const std::size_t start = end;
    bool quoted = false;
    for (; end < commandLine.size(); ++end) {
        if (commandLine[end] == '"') quoted = !quoted;
        if (!quoted && (commandLine[end] == ' ' || commandLine[end] == '\t')) break;
    }
    if (commandLine[start] == '"' || FindProgram(SplitCommandLine(commandLine.substr(0, end)).front()))
        return end;
    for (std::size_t next = end; next < commandLine.size();) {
        next = commandLine.find_first_of(" \t", next + 1);
        if (next == std::string_view::npos) next = commandLine.size();
        if (FindProgram(commandLine.substr(start, next - start))) return next;
    }
    return end;
}

Result<ProcessHandle> StartProcess(std::string_view commandLine, const ProcessOptions& options) {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty()) return Error{"Nothing to start: the command line is empty.", ENOENT};
    Result<std::string> program = FindLeadingProgram(commandLine, args);
    if (!program) return program.error();

    std::string rawLine(commandLine);
    if (IsBatchFile(*program)) {
        // Batch files are not programs: the command interpreter carries them out.
        rawLine = JoinFolder(SystemFolder(), "cmd.exe") + " /c " + rawLine;
        args = SplitCommandLine(rawLine);
        program = FindProgram(args[0]);
        if (!program) return program.error();
    }
    Result<Location> where = LocatePath(*program);
    if (!where) return where.error();
    Result<UniqueFd> image = OpenProgramImage(*where, *program);
    if (!image) return image.error();
    args[0] = where->Host().string();

    // The child is started from the opened file and the opened folder, not by their names: what was
    // checked is what runs, and where.
    UniqueFd folder;
    if (!options.currentFolder.empty()) {
        Result<Location> place = LocatePath(options.currentFolder);
        Result<UniqueFd> opened = place ? OpenFolder(*place) : Result<UniqueFd>(place.error());
        if (!opened)
            return Error{
                "The folder '" + options.currentFolder + "' to start '" + *program + "' in does not exist.",
                ENOENT};
        folder = AboveStandardStreams(std::move(*opened));
    }

    // This process's own channel belongs to its starter: no child may write into it.
    if (const int own = OwnExitCodeFd(); own >= 0) ::fcntl(own, F_SETFD, FD_CLOEXEC);
    Result<Pipe> exitChannel = CreatePipe();
    if (!exitChannel) return exitChannel.error();
    ::fcntl(exitChannel->readFd, F_SETFL, O_NONBLOCK);
    // The child sees the write end under the same number, without close-on-exec.
    const int childExitFd = exitChannel->writeFd;

    std::vector<std::string> environment = ChildEnvironment(rawLine, childExitFd);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder.get() >= 0) posix_spawn_file_actions_addfchdir_np(&actions, folder.get());
    posix_spawn_file_actions_adddup2(&actions, exitChannel->writeFd, childExitFd);
    if (options.stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.stdoutFd, 1);
    if (options.stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.stderrFd, 2);
    pid_t pid = -1;
    // posix_spawn reports a failed exec or fchdir of the child as its own result. The child names the
    // opened program by its own descriptor, still open when it executes it.
    const std::string imagePath = HandlePath(image->get());
    const int rc = posix_spawn(&pid, imagePath.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(exitChannel->writeFd);
    if (rc != 0) {
        ::close(exitChannel->readFd);
        return Error{"Cannot start '" + *program + "': " + std::strerror(rc), rc};
    }
    return ProcessHandle{pid, exitChannel->readFd};
}

int WaitProcess(ProcessHandle process) {
    if (process.pid <= 0) return -1;  // never a wait for any child
    int status = 0;
    int waited;
    while ((waited = ::waitpid(process.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    std::string reported;
    if (process.exitCodeFd >= 0) {
        char buffer[32];
        ssize_t n;
        while ((n = ::read(process.exitCodeFd, buffer, sizeof buffer)) > 0) reported.append(buffer, n);
        ::close(process.exitCodeFd);
    }
    if (waited < 0) return -1;
    if (!WIFEXITED(status)) return 128 + WTERMSIG(status);
    const int status8 = WEXITSTATUS(status);
    // The report counts only when it agrees with the host's status, so a stray write cannot invent a code.
    char* end = nullptr;
    const long long whole = reported.empty() ? 0 : std::strtoll(reported.c_str(), &end, 10);
    if (!reported.empty() && *end == '\0' && (whole & 0xFF) == status8) return static_cast<int>(whole);
    return status8;
}

void ExitProcess(int code) {
    std::fflush(nullptr);
    if (const int fd = OwnExitCodeFd(); fd >= 0) {
        const std::string text = std::to_string(code);
        [[maybe_unused]] ssize_t written = ::write(fd, text.data(), text.size());
    }
    std::exit(code);
}

Result<int> RunProcess(std::string_view commandLine, const ProcessOptions& options) {
    Result<ProcessHandle> started = StartProcess(commandLine, options);
    if (!started) return started.error();
    return WaitProcess(*started);
}

Result<int> ShellExecuteAndWait(std::string_view file, std::string_view parameters, bool hidden) {
    const std::string extension = UpperExtension(file);
    std::string association;
    if (extension == ".CMD" || extension == ".BAT")
        association = "cmd.exe /c";
    else if (extension == ".VBS")
        association = "cscript.exe";
    else if (extension == ".MSI")
        association = "msiexec.exe /package";

    std::string commandLine;
    if (association.empty()) {
        Result<std::string> program = FindProgram(file);
        if (!program) return program.error();
        commandLine = QuoteIfBlank(*program);
    } else {
        if (!IsProgramFile(std::string(file)))
            return Error{"The file '" + std::string(file) + "' does not exist.", ENOENT};
        // As the associations write it: the document quoted, its parameters after it.
        commandLine = JoinFolder(SystemFolder(), association) + " \"" + std::string(file) + "\"";
    }
    if (!parameters.empty()) commandLine += " " + std::string(parameters);
    ProcessOptions options;
    options.hidden = hidden;
    return RunProcess(commandLine, options);
}

Result<Pipe> CreatePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return Error{std::string("Cannot create a pipe: ") + std::strerror(errno), errno};
    return Pipe{fds[0], fds[1]};
}

std::string OwnCommandLine(int argc, char** argv) {
    if (const char* line = std::getenv("ORLA_CMDLINE")) return line;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i > 0) out += ' ';
        if (i == 0) {
            out += QuoteIfBlank(arg);  // the program token takes no backslash escapes
            continue;
        }
        if (!arg.empty() && arg.find_first_of(" \t\"") == std::string_view::npos) {
            out += arg;
            continue;
        }
        out += '"';
        size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote gets one of its own.
            out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            out += c;
        }
        out.append(backslashes * 2, '\\');  // before the closing quote
        out += '"';
    }
    return out;
}

std::string ModuleFileName() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ToWindowsPath(self);
}

}  // namespace orla
