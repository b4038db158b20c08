/*
 * Builds the machine state from ORLA_MACHINE each time it is asked. Unset or empty gives kind
 * None, and exactly "host" gives Host. Any other value is made absolute and normalized as the
 * machine folder, whose machine.ini is parsed and then read into drives, disks and volumes. On any
 * failure only kind, folder and error survive, and the first such failure per process is printed.
 */
#include "Machine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace orla {

namespace {

// Once per process, as programs query the machine many times.
void ReportUnusableMachine(const std::filesystem::path& folder, const Error& error) {
    static std::atomic<bool> reported{false};
    // exchange returns the earlier value, so only the first caller, whichever thread it is on,
    // prints.
    if (reported.exchange(true)) return;
    std::fprintf(stderr, "The machine %s cannot be used: %s\n", folder.c_str(), error.message.c_str());
}

}  // namespace

MachineState LoadMachine() {
    MachineState machine;
    const char* name = std::getenv("ORLA_MACHINE");
    if (!name || !*name) return machine;
    if (std::string_view(name) == "host") {
        machine.kind = MachineKind::Host;
        return machine;
    }
    machine.kind = MachineKind::Folder;
    machine.folder = std::filesystem::absolute(name).lexically_normal();
    Result<IniFile> ini = ReadMachineFile(machine.folder);
    Status read = ini ? Status(Ok()) : Status(ini.error());
    if (ini) {
        machine.ini = std::move(*ini);
        read = ReadMachineParts(machine);
    }
    if (read) return machine;
    ReportUnusableMachine(machine.folder, read.error());
    // A fresh state drops whatever ReadMachineParts filled before failing, so drives and disks are
    // never half-read.
    return MachineState{MachineKind::Folder, machine.folder, {}, {}, {}, {}, read.error()};
}

std::filesystem::path MachineFolder() {
    const char* name = std::getenv("ORLA_MACHINE");
    if (!name || !*name || std::string_view(name) == "host") return {};
    return std::filesystem::absolute(name).lexically_normal();
}

void WarnNoMachine() {
    static std::atomic<bool> warned{false};
    if (warned.exchange(true)) return;
    std::fputs(
        "No machine chosen: set ORLA_MACHINE to a machine folder (made with orla-machine), "
        "or to 'host' for this computer's own disks.\n",
        stderr);
}

}  // namespace orla
