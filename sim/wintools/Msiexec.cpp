// msiexec.exe: installs and removes packages by recording them in the machine file.
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/Prompt.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/MachineRecord.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

// These are the Windows Installer exit codes the tool returns; callers see only these numbers.
constexpr int kSuccess = 0;
constexpr int kInstallFailure = 1603;
constexpr int kUnknownProduct = 1605;
constexpr int kPackageOpenFailed = 1619;
constexpr int kInvalidCommandLine = 1639;

const char kCaption[] = "Windows Installer";
// Each package is kept in this section, with its full path as the key and "installed" as the
// value.
const char kSection[] = "packages";

}  // namespace

int MsiexecMain(std::string_view commandLine) {
    enum class Action { None, Install, Remove } action = Action::None;
    std::string package;
    bool quiet = false;
    const std::vector<std::string> args = SplitCommandLine(ArgumentsOf(commandLine));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument containing '=' is skipped wherever it appears, even between a switch and its
        // file.
        if (arg.find('=') != std::string::npos) continue;  // PROPERTY=VALUE pairs mean nothing here
        // The option is the argument without its leading '/' or '-', upper-cased. A lone "/" or a
        // plain word gives "", which falls to the last branch and clears the action.
        const std::string option =
            arg.size() > 1 && (arg[0] == '/' || arg[0] == '-') ? ToUpperAscii(arg.substr(1)) : "";
        // A package switch given as the last argument has no file after it, so it falls through
        // and makes the command line unusable. A later package switch overrides an earlier one.
        if ((option == "PACKAGE" || option == "I" || option == "UNINSTALL" || option == "X") &&
            i + 1 < args.size()) {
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
        MessageBox("Usage: msiexec /package <file> [/quiet]\n       msiexec /uninstall <file> [/quiet]",
                   kCaption);
        return kInvalidCommandLine;
    }
    // The full path makes the key independent of the current folder. For example, "/i a.msi" run
    // in C:\dir and "/x C:\dir\a.msi" name the same key.
    const std::string path = FullPath(package);
    // A missing package or a folder is refused before the machine file is touched.
    if (!PathExists(path) || IsFolder(path)) {
        if (!quiet)
            MessageBox(
                "This installation package could not be opened.  Verify that the package exists and that you "
                "can access it, or contact the application vendor to verify that this is a valid Windows "
                "Installer package.",
                kCaption);
        return kPackageOpenFailed;
    }
    const bool install = action == Action::Install;
    // An install sets the key and a removal erases it. The result tells whether the key existed
    // before, so installing twice still succeeds.
    Result<bool> recorded = ChangeMachineKey(
        "msiexec", kSection, path, install ? std::optional<std::string_view>("installed") : std::nullopt,
        (install ? "installed " : "removed ") + path);
    // A failure to write the machine file is reported on standard error even with /quiet.
    if (!recorded) {
        WriteLine(stderr, "msiexec: " + recorded.error().message);
        return kInstallFailure;
    }
    // Removing a package that was never recorded ends with 1605, and nothing is logged.
    if (!install && !*recorded) {
        if (!quiet)
            MessageBox("This action is only valid for products that are currently installed.", kCaption);
        return kUnknownProduct;
    }
    return kSuccess;
}

}  // namespace orla::sim
