#include "OrlaPaths.h"

#include "platform/Environment.h"
#include "platform/Process.h"

bool GetModuleFolder(std::string& out) {
    out = orla::ModuleFileName();
    const size_t slash = out.rfind('\\');
    if (slash == std::string::npos) return false;
    out.resize(slash);
    return true;
}

bool GetTempFolder(std::string& out) {
    // An undefined name stays as written; that is no folder anyone can use.
    if (!orla::GetEnvironmentVariable("Temp")) return false;
    out = orla::ExpandEnvironmentStrings("%Temp%");
    return true;
}
