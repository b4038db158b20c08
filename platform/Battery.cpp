// Battery status: the machine's [battery] section, or the host's power supplies.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Machine.h"
#include "SystemInfo.h"

namespace orla {

namespace {

namespace fs = std::filesystem;

constexpr int kDischarging = 1;
constexpr int kOnMains = 2;

std::string FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The status of the last battery in name order, in the management service's numbers: a battery that is
// discharging runs the machine; charging, full or idle means the mains are in.
std::optional<int> HostBatteryStatus() {
    std::vector<fs::path> supplies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/class/power_supply", ec))
        supplies.push_back(entry.path());
    std::sort(supplies.begin(), supplies.end());
    std::optional<int> status;
    for (const fs::path& supply : supplies) {
        if (FirstLine(supply / "type") != "Battery") continue;
        status = FirstLine(supply / "status") == "Discharging" ? kDischarging : kOnMains;
    }
    return status;
}

}  // namespace

std::optional<int> GetBatteryStatus() {
    MachineState machine = LoadMachine();
    switch (machine.kind) {
        case MachineKind::None:
            WarnNoMachine();
            return std::nullopt;
        case MachineKind::Host:
            return HostBatteryStatus();
        case MachineKind::Folder:
            break;
    }
    if (!machine.ini.Get("battery", "status")) return std::nullopt;
    return static_cast<int>(machine.ini.GetInt("battery", "status", 0));
}

}  // namespace orla
