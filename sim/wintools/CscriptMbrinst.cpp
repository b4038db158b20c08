// MBRINST.VBS: leaves X:\HD_SWAP.FLG on the system drive when the machine's system disk is disk 1, so that
// the restore swaps the roles of the two disks.
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/Cscript.h"
#include "sim/wintools/MachineRecord.h"

namespace orla::sim {

int RunMbrinst(const std::vector<std::string>& args) {
    if (!args.empty()) {
        WriteLine(stderr, "cscript: MBRINST.VBS takes no arguments.");
        return 1;
    }
    const MachineState machine = LoadMachine();
    if (machine.error) return 1;  // told on standard error by the loader
    // [system] system_disk: the disk the system is installed on; 0 when the key is absent.
    const std::optional<std::string> systemDisk = machine.ini.Get("system", "system_disk");
    const std::optional<long long> disk = systemDisk ? ParseWholeNumber(*systemDisk) : 0;
    if (!disk || (*disk != 0 && *disk != 1)) {
        WriteLine(stderr, "cscript: MBRINST.VBS: machine.ini [system] system_disk = " + *systemDisk +
                              " is not a disk number (0 or 1).");
        return 1;
    }
    // The script only ever makes the flag: one left from an earlier run stays, as it would on the PC.
    if (*disk != 1) return 0;
    const std::string flag = GetEnvironmentVariable("SystemDrive").value_or("X:") + "\\HD_SWAP.FLG";
    if (PathExists(flag)) return 0;
    if (Status written = WriteWholeFile(flag, "", false); !written) {
        WriteLine(stderr, "cscript: MBRINST.VBS: " + written.error().message);
        return 1;
    }
    RecordMachineEvent("cscript", "MBRINST.VBS created " + flag);
    return 0;
}

}  // namespace orla::sim
