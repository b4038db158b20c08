// The version query, the firmware and the battery of the machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Result.h"

namespace orla {

struct OsVersion {
    int platformId = 2;
    int major = 6;
    int minor = 0;
};
// From [system]; the host and a machine without the section report 2, 6, 0... as the machine file says.
OsVersion GetOsVersion();

struct FirmwareInfo {
    std::string manufacturer;
    std::string model;
    std::string baseboard;
};
Result<FirmwareInfo> GetFirmwareInfo();

struct SmbiosTable {
    int majorVersion = 0;
    int minorVersion = 0;
    std::vector<std::uint8_t> data;  // the raw structure table
};
// Fails when the table is missing or unreadable.
Result<SmbiosTable> GetSmbiosTable();

// Battery status as the management service reports it (1 discharging, 2 on mains, ...); no value when the
// machine has no battery. Read afresh on every call.
std::optional<int> GetBatteryStatus();

}  // namespace orla
