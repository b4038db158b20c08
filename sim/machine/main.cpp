// orla-machine: creates, shows, changes machines and runs command lines on them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/Process.h"
#include "sim/machine/MachineBuilder.h"
#include "sim/machine/MachineShow.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: orla-machine create DIR --layout blank|launcher\n"
    "       orla-machine show DIR\n"
    "       orla-machine set DIR SECTION.KEY=VALUE      (empty VALUE removes the key)\n"
    "       orla-machine install DIR PROGRAM WINPATH\n"
    "       orla-machine run DIR [--cwd WINPATH] -- \"COMMAND LINE\"\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "orla-machine: %s\n", message.c_str());
    return kUsageError;
}

int Usage() {
    std::fputs(kUsage, stderr);
    return kUsageError;
}

int Create(const fs::path& folder, const std::vector<std::string>& args) {
    orla::sim::CreateOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--layout" && i + 1 < args.size())
            options.layout = args[++i];
        else
            return Fail("unknown option '" + args[i] + "'");
    }
    orla::Status made = orla::sim::CreateMachine(folder, options);
    return made ? 0 : Fail(made.error().message);
}

int Set(const fs::path& folder, const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage();
    const std::string& assignment = args[0];
    const size_t eq = assignment.find('=');
    const size_t dot = eq == std::string::npos ? std::string::npos : assignment.rfind('.', eq);
    if (dot == std::string::npos || dot == 0 || dot + 1 == eq)
        return Fail("expected SECTION.KEY=VALUE, got '" + assignment + "'");
    const std::string section = assignment.substr(0, dot);
    const std::string key = assignment.substr(dot + 1, eq - dot - 1);
    const std::string value = assignment.substr(eq + 1);
    orla::Status written = orla::UpdateMachineFile(folder, [&](orla::IniFile& ini) {
        if (value.empty())
            ini.Remove(section, key);
        else
            ini.Set(section, key, value);
    });
    return written ? 0 : Fail(written.error().message);
}

int Install(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage();
    orla::Status installed = orla::sim::InstallProgram(args[0], args[1]);
    return installed ? 0 : Fail(installed.error().message);
}

int Run(const std::vector<std::string>& args) {
    orla::ProcessOptions options;
    options.hidden = false;
    size_t i = 0;
    for (; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "--cwd" && i + 1 < args.size())
            options.currentFolder = args[++i];
        else
            return Fail("unknown option '" + args[i] + "'");
    }
    std::string commandLine;
    for (++i; i < args.size(); ++i) commandLine += (commandLine.empty() ? "" : " ") + args[i];
    if (commandLine.empty()) return Usage();
    // Relative paths of the command stay inside the machine: its system drive is the default folder.
    if (options.currentFolder.empty())
        options.currentFolder = orla::LoadMachine().ini.GetOr("env", "SystemDrive", "C:") + "\\";
    orla::Result<orla::ProcessHandle> started = orla::StartProcess(commandLine, options);
    if (!started) return Fail("cannot start " + commandLine + ": " + started.error().message);
    return orla::WaitProcess(*started);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    const fs::path folder = fs::absolute(argv[2]).lexically_normal();
    const std::vector<std::string> args(argv + 3, argv + argc);
    setenv("ORLA_MACHINE", folder.c_str(), 1);
    if (command == "create") return Create(folder, args);
    std::error_code ec;
    if (!fs::is_regular_file(folder / "machine.ini", ec))
        return Fail("no machine in " + folder.string() + " (machine.ini is missing)");
    if (command == "show") {
        if (!args.empty()) return Usage();
        orla::sim::ShowMachine(stdout);
        return 0;
    }
    if (command == "set") return Set(folder, args);
    if (command == "install") return Install(args);
    if (command == "run") return Run(args);
    return Usage();
}
