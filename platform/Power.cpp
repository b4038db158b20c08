/*
 * Records a requested execution state in the machine folder's machine.ini, then appends an event
 * named after the running program saying whether the system is kept awake.
 */
#include "Power.h"

#include <cstdio>

#include "Machine.h"
#include "Process.h"

namespace orla {

namespace {

// The running program's file name without folder and extension, as events.log names its tools.
std::string ProgramName() {
    std::string name = ModuleFileName();
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
    // dot > 0 keeps a name beginning with a dot whole, while "TOOL.EXE" becomes "TOOL".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

Status SetThreadExecutionState(std::uint32_t flags) {
    const std::filesystem::path folder = MachineFolder();
    if (folder.empty()) return Error{"The execution state can only be set on a machine folder.", 0};
    char state[16];
    // Eight upper-case hex digits, so kEsContinuous | kEsSystemRequired is written as 0x80000001.
    std::snprintf(state, sizeof state, "0x%08X", static_cast<unsigned>(flags));
    if (Status recorded =
            UpdateMachineFile(folder, [&](IniFile& ini) { ini.Set("power", "execution_state", state); });
        !recorded)
        return Error{"The execution state cannot be recorded: " + recorded.error().message,
                     recorded.error().code};
    // Reached only after the record succeeded; the kEsSystemRequired bit alone picks the event
    // text.
    return AppendMachineEvent(folder, ProgramName(),
                              flags & kEsSystemRequired ? "system kept awake" : "system may sleep again");
}

}  // namespace orla
