// The SMBIOS structure-table walk that finds the SKU Number of the System Information structure.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The SKU Number string (UTF-8) of the first type 1 structure of the table, or empty: before version 2.4,
// without a SKU index, with an index past the structure's strings, or when the table is malformed (a
// structure shorter than its header or running past the end of the table). Never reads past the table.
std::string WalkSmbios(std::span<const std::uint8_t> table, int majorVersion, int minorVersion);
