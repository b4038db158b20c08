// The version query: platform id, major and minor version from the machine's [system] section.
#include "Machine.h"
#include "SystemInfo.h"

namespace orla {

OsVersion GetOsVersion() {
    // The host (and a machine without the keys) reports what the kit was built for: platform 2, 6.0.
    OsVersion version;
    MachineState machine = LoadMachine();
    if (machine.kind != MachineKind::Folder) return version;
    version.platformId = static_cast<int>(machine.ini.GetInt("system", "platform", version.platformId));
    version.major = static_cast<int>(machine.ini.GetInt("system", "major", version.major));
    version.minor = static_cast<int>(machine.ini.GetInt("system", "minor", version.minor));
    return version;
}

}  // namespace orla
