// A raw SMBIOS structure table for a machine's firmware: BIOS information, system information, end mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orla::sim {

struct SystemIdentity {
    std::string manufacturer;
    std::string model;
    std::string sku;
    std::string serial = "ORL0001234";
    std::string version = "Rev 1";
    std::string family = "Vantor";
};

// The structure table as the firmware publishes it (version 2.6 layout): type 0 (BIOS), type 1 (system,
// with the SKU Number string at offset 0x19), type 127 (end of table). Empty strings get index 0.
std::vector<std::uint8_t> MakeSmbiosTable(const SystemIdentity& identity);

}  // namespace orla::sim
