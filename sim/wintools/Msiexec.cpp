// msiexec.exe: installs and removes packages by recording them in the machine file.
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/Process.h"
#include "platform/Prompt.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

constexpr int kSuccess = 0;
constexpr int kInstallFailure = 1603;
constexpr int kUnknownProduct = 1605;
constexpr int kPackageOpenFailed = 1619;
constexpr int kInvalidCommandLine = 1639;

const char kCaption[] = "Windows Installer";
const char kSection[] = "packages";

}  // namespace

int MsiexecMain(std::string_view commandLine) {
    enum class Action { None, Install, Remove } action = Action::None;
    std::string package;
    bool quiet = false;
    const std::vector<std::string> args = SplitCommandLine(ArgumentsOf(commandLine));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.find('=') != std::string::npos) continue;  // PROPERTY=VALUE pairs mean nothing here
        const std::string option = arg.size() > 1 && (arg[0] == '/' || arg[0] == '-') ? ToUpperAscii(arg.substr(1)) : "";
        if ((option == "PACKAGE" || option == "I" || option == "UNINSTALL" || option == "X") && i + 1 < args.size()) {
            action = option == "PACKAGE" || option == "I" ? Action::Install : Action::Remove;
            package = args[++i];
        } else if (option == "QUIET" || option == "QN" || option == "Q" || option == "PASSIVE") {
            quiet = true;
        } else if (option != "NORESTART") {
            action = Action::None;
            break;
        }
    }
    if (action == Action::None) {
        MessageBox("Usage: msiexec /package <file> [/quiet]\n       msiexec /uninstall <file> [/quiet]", kCaption);
        return kInvalidCommandLine;
    }
    const std::string path = FullPath(package);
    if (!PathExists(path) || IsFolder(path)) {
        if (!quiet)
            MessageBox("This installation package could not be opened.  Verify that the package exists and that you "
                       "can access it, or contact the application vendor to verify that this is a valid Windows "
                       "Installer package.",
                       kCaption);
        return kPackageOpenFailed;
    }
    const std::filesystem::path machine = MachineFolder();
    if (machine.empty()) {
        WarnNoMachine();
        return kInstallFailure;
    }
    bool wasInstalled = false;
    Status written = UpdateMachineFile(machine, [&](IniFile& ini) {
        wasInstalled = ini.Get(kSection, path).has_value();
        if (action == Action::Install)
            ini.Set(kSection, path, "installed");
        else
            ini.Remove(kSection, path);
    });
    if (!written) {
        WriteLine(stderr, "msiexec: " + written.error().message);
        return kInstallFailure;
    }
    if (action == Action::Remove && !wasInstalled) {
        if (!quiet) MessageBox("This action is only valid for products that are currently installed.", kCaption);
        return kUnknownProduct;
    }
    AppendMachineEvent(machine, "msiexec", (action == Action::Install ? "installed " : "removed ") + path);
    return kSuccess;
}

}  // namespace orla::sim
