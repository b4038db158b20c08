// Fixtures shared by the tests: temporary folders, running built programs, machines made for a test.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orla::test {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct RunOptions {
    std::map<std::string, std::string> env;  // added to (or replacing in) the test's environment
    std::optional<std::string> input;        // standard input; none: /dev/null
    std::filesystem::path cwd;               // empty: the test's
};

// The folder of the built programs (ORLA_BIN, set by CTest; else the test program's own folder).
std::filesystem::path BinDir();

// Runs a host program with arguments, capturing standard output and error.
ToolResult RunHost(const std::vector<std::string>& argv, const RunOptions& options = {});

// Runs build/bin/<program> with arguments.
ToolResult RunBuilt(const std::string& program, const std::vector<std::string>& args,
                    const RunOptions& options = {});

// Puts a program at path (a host path on a machine's drive) that runs the shell script with its arguments:
// a real program, as the machine starts no other kind, for tests that need a stand-in with a few lines of
// behaviour.
void WriteScriptProgram(const std::filesystem::path& path, const std::string& script);

// Sets ORLA_MACHINE for the lifetime of the object (in this process), restoring it afterwards.
class ScopedMachine {
public:
    explicit ScopedMachine(const std::filesystem::path& folder);
    ~ScopedMachine();

private:
    std::optional<std::string> old_;
};

// A machine made with orla-machine in a temporary folder: create M --layout <layout> [extra args].
class TestMachine {
public:
    explicit TestMachine(const std::string& layout, const std::vector<std::string>& extra = {});
    const std::filesystem::path& folder() const { return folder_; }
    // Host path of a drive's folder (from machine.ini [drive.X] path).
    std::filesystem::path Drive(char letter) const;
    // orla-machine set / run / install on this machine.
    void Set(const std::string& assignment) const;
    ToolResult Run(const std::string& commandLine, const std::string& cwd = {},
                   const RunOptions& options = {}) const;
    void Install(const std::string& program, const std::string& windowsPath) const;
    std::string Events() const;  // events.log content ("" when none)

private:
    TempDir dir_;
    std::filesystem::path folder_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace orla::test
