#include "StarloApp.h"

#include <string>

#include "wizardlib/OrlaCmdManager.h"
#include "wizardlib/OrlaPaths.h"

namespace {

// The command interpreter's parameters that run msiexec with the action ("/package" or "/uninstall") on the
// package in the folder, and wait for it.
std::string PackageParameters(const std::string& folder, const std::string& action) {
    // START /W keeps the interpreter until msiexec has ended; the quotes keep a path with blanks whole.
    return "/c start /w msiexec " + action + " \"" + folder + "\\Mavrel.msi\" /quiet";
}

}  // namespace

bool CStarloApp::InitInstance() {
    std::string folder;
    GetModuleFolder(folder);
    const std::string install = PackageParameters(folder, "/package");
    const std::string removal = PackageParameters(folder, "/uninstall");
    // Neither step is checked: a missing package or a failed installation just lets the next step run.
    OrlaCmdManager::ExecuteFile("cmd", install, true);
    OrlaCmdManager::ExecuteFile("cmd", removal, true);
    return false;
}
