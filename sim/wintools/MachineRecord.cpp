/*
 * Changes one machine-file key and logs it. ChangeMachineKey finds the machine folder and edits
 * the file through UpdateMachineFile's callback, noting whether the key was there. Only after the
 * write succeeds does it call RecordMachineEvent, whose own failure is only reported on standard
 * error.
 */
#include "sim/wintools/MachineRecord.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "sim/wintools/Console.h"

namespace orla::sim {

Result<bool> ChangeMachineKey(std::string_view tool, std::string_view section, std::string_view key,
                              std::optional<std::string_view> value, std::string_view event) {
    const std::filesystem::path machine = MachineFolder();
    // With no machine folder there is nothing to edit, so the call fails with ENOENT before any
    // callback runs.
    if (machine.empty()) {
        WarnNoMachine();
        return Error{"no machine to record the change in", ENOENT};
    }
    bool existed = false;
    Status written = UpdateMachineFile(machine, [&](IniFile& ini) {
        existed = ini.Get(section, key).has_value();
        if (value)
            ini.Set(section, key, *value);
        else
            ini.Remove(section, key);
    });
    if (!written) return written.error();
    // Removing a key that was never there changes nothing, so no event is logged.
    if (value || existed) RecordMachineEvent(tool, event);
    return existed;
}

void RecordMachineEvent(std::string_view tool, std::string_view event) {
    if (Status logged = AppendMachineEvent(MachineFolder(), tool, event); !logged)
        WriteLine(stderr, std::string(tool) + ": " + logged.error().message);
}

}  // namespace orla::sim
