/*
 * Runs host programs for the tests and wraps orla-machine so a test can create a machine, change
 * it, run commands on it and read its files. RunHost spawns a program with piped standard streams
 * and uses one poll loop both to collect its output and to feed its input. RunBuilt resolves a
 * program name inside BinDir, and every TestMachine method calls orla-machine that way on a folder
 * inside its own TempDir. ScopedMachine changes ORLA_MACHINE in this process's environment, which
 * RunHost copies into each child it starts.
 */
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/IniFile.h"

extern char** environ;

namespace orla::test {

// mkdtemp replaces the trailing XXXXXX in place, which is why the template is a mutable string. It
// throws when no folder could be made.
TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "orla-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

// The error_code overload keeps the destructor from throwing. A folder that cannot be removed is
// left behind.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// An empty ORLA_BIN counts as unset.
std::filesystem::path BinDir() {
    const char* bin = std::getenv("ORLA_BIN");
    // Run by hand, a test finds the programs beside itself: tests are built into the same folder.
    return bin && *bin ? std::filesystem::path(bin)
                       : std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

namespace {

// A write to a pipe whose reader has gone fails with EPIPE instead of ending the test program: SIGPIPE is
// blocked around it and the one it raised is taken before it is unblocked. Blocking, not ignoring, keeps
// the children started elsewhere in the test program with the default disposition.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size) {
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t n = write(fd, data, size);
    const int error = errno;
    if (n < 0 && error == EPIPE) {
        // A zero timeout makes sigtimedwait only take a SIGPIPE that is already pending, never
        // wait for one.
        const timespec none{};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    // The previous mask is restored rather than SIGPIPE simply unblocked, so a caller that had it
    // blocked already keeps it blocked.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return n;
}

}  // namespace

void WriteScriptProgram(const std::filesystem::path& path, const std::string& script) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(BinDir() / "script-stand-in", path,
                               std::filesystem::copy_options::overwrite_existing);
    WriteFile(path.string() + ".sh", script);
}

ToolResult RunHost(const std::vector<std::string>& argv, const RunOptions& options) {
    // The child's environment is the test's own with options.env laid over it; the same key in
    // options.env wins. An entry without "=" is dropped. The map also puts envp in key order.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : options.env) env[k] = v;
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp, args;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    // posix_spawn wants non-const char pointers, so they point into this copy, which lives until
    // the spawn is done.
    std::vector<std::string> argCopy = argv;
    for (auto& s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    // O_CLOEXEC keeps the child from inheriting the ends it should not hold. The dup2 actions give
    // it descriptors 0, 1 and 2 without that flag.
    int outPipe[2], errPipe[2], inPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC) || pipe2(inPipe, O_CLOEXEC))
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.input) {
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // addchdir_np is a glibc extension; the child changes folder before it starts.
    if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    pid_t pid = -1;
    // posix_spawn does no PATH search, so argv[0] must be a path such as "/bin/cat" or one built
    // from BinDir.
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends at once; otherwise its reads would never see end of file
    // after the child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);
    ToolResult result;
    // When the spawn fails, exitCode keeps its default of -1 and err names the program.
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        close(inPipe[1]);
        result.err = "cannot start " + argv[0];
        return result;
    }
    // Input is fed from the same loop that drains the output, so neither side can fill its pipe and wait
    // on the other, and a child that ends without reading it all only stops the feeding.
    const std::string input = options.input.value_or("");
    size_t fed = 0;
    // With no input the write end closes straight away, so the child reads end of file. A
    // descriptor of -1 makes poll skip that entry.
    if (input.empty()) {
        close(inPipe[1]);
        inPipe[1] = -1;
    } else {
        // Non-blocking writes return what fits in the pipe, or EAGAIN, instead of stalling the
        // loop while the child's output waits to be read.
        fcntl(inPipe[1], F_SETFL, fcntl(inPipe[1], F_GETFL) | O_NONBLOCK);
    }
    pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // The loop runs until standard output, standard error and the input pipe have all closed. poll
    // with -1 waits with no time limit.
    while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also lead to a read, which returns 0 or an error and so closes
            // that descriptor.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
            } else {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            }
        }
        // Any event on the input pipe leads to a write. On a closed reader it fails with EPIPE and
        // the pipe closes. With 1 MiB of input, fed grows chunk by chunk until it reaches 1048576.
        if (fds[2].fd >= 0 && fds[2].revents) {
            const ssize_t n = WriteWithoutSigpipe(fds[2].fd, input.data() + fed, input.size() - fed);
            if (n > 0) fed += static_cast<size_t>(n);
            // EAGAIN only means the pipe is full, and the next POLLOUT carries on from fed.
            if ((n < 0 && errno != EAGAIN) || fed == input.size()) {
                close(fds[2].fd);  // all fed, or the child has closed its end
                fds[2].fd = -1;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal is reported as 128 plus the signal, as shells report it, so
    // SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ToolResult RunBuilt(const std::string& program, const std::vector<std::string>& args,
                    const RunOptions& options) {
    std::vector<std::string> argv{(BinDir() / program).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunHost(argv, options);
}

// The old value is copied before setenv, which may invalidate the pointer getenv returned. Nested
// scopes restore correctly only when they end in reverse order.
ScopedMachine::ScopedMachine(const std::filesystem::path& folder) {
    if (const char* old = std::getenv("ORLA_MACHINE")) old_ = old;
    setenv("ORLA_MACHINE", folder.c_str(), 1);
}

ScopedMachine::~ScopedMachine() {
    if (old_)
        setenv("ORLA_MACHINE", old_->c_str(), 1);
    else
        unsetenv("ORLA_MACHINE");
}

// dir_ is declared before folder_, so the temporary folder exists when folder_ is placed inside
// it. A failed create throws with orla-machine's standard error, and dir_ then removes the folder.
TestMachine::TestMachine(const std::string& layout, const std::vector<std::string>& extra) {
    folder_ = dir_.path() / "machine";
    std::vector<std::string> args{"create", folder_.string(), "--layout", layout};
    args.insert(args.end(), extra.begin(), extra.end());
    ToolResult made = RunBuilt("orla-machine", args);
    if (made.exitCode != 0) throw std::runtime_error("orla-machine create failed: " + made.err);
}

// machine.ini is read again on every call, so drives changed by Set are seen. A path of drives/X
// gives folder_/drives/X.
std::filesystem::path TestMachine::Drive(char letter) const {
    Result<IniFile> ini = IniFile::Parse(ReadFile(folder_ / "machine.ini"));
    if (!ini) throw std::runtime_error("machine.ini does not parse: " + ini.error().message);
    std::string section = std::string("drive.") + letter;
    auto path = ini->Get(section, "path");
    if (!path) throw std::runtime_error("machine has no drive " + section);
    return folder_ / *path;
}

void TestMachine::Set(const std::string& assignment) const {
    ToolResult r = RunBuilt("orla-machine", {"set", folder_.string(), assignment});
    if (r.exitCode != 0) throw std::runtime_error("orla-machine set failed: " + r.err);
}

// The command line goes after "--" as one argument, so orla-machine does not take it as options of
// its own.
ToolResult TestMachine::Run(const std::string& commandLine, const std::string& cwd,
                            const RunOptions& options) const {
    std::vector<std::string> args{"run", folder_.string()};
    if (!cwd.empty()) {
        args.push_back("--cwd");
        args.push_back(cwd);
    }
    args.push_back("--");
    args.push_back(commandLine);
    return RunBuilt("orla-machine", args, options);
}

void TestMachine::Install(const std::string& program, const std::string& windowsPath) const {
    ToolResult r = RunBuilt("orla-machine", {"install", folder_.string(), program, windowsPath});
    if (r.exitCode != 0) throw std::runtime_error("orla-machine install failed: " + r.err);
}

// A machine with no events.log yields an empty string rather than an error.
std::string TestMachine::Events() const {
    std::error_code ec;
    if (!std::filesystem::exists(folder_ / "events.log", ec)) return {};
    return ReadFile(folder_ / "events.log");
}

// Binary mode keeps the bytes exactly as stored, with CRLF left as CRLF.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Missing parent folders are created, and an existing file is overwritten.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

}  // namespace orla::test
