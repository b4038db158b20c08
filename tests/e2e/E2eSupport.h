// What the end-to-end tests look at on a machine after a wizard ran: partition tables in the disk images,
// files by their Windows paths, events.log lines, the log's phase lines, WIM contents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace orla::e2e {

struct Partition {
    std::uint8_t status = 0;
    std::uint8_t type = 0;
    std::uint32_t start = 0;
    std::uint32_t sectors = 0;
    bool operator==(const Partition&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Partition& p);

// The used entries of a master boot record, in table order; an unsigned sector gives none.
std::vector<Partition> PartitionTable(const std::string& sector);

// Sector n of the machine's disk image disks/diskD.img.
std::string DiskSector(const test::TestMachine& machine, int disk, int n);

// A file of the machine by its Windows path, resolved as the programs resolve it; none when missing.
std::optional<std::string> MachineFile(const test::TestMachine& machine, const std::string& windowsPath);

// The lines of events.log that begin with the tool's name.
std::vector<std::string> EventLines(const test::TestMachine& machine, const std::string& tool);

// Runs a wizard (its Windows path) on the machine under the autopilot script, offscreen.
test::ToolResult RunWizard(const test::TestMachine& machine, const std::string& program, const std::string& pilot);

// The phase numbers of the log's "Vantor Phase" lines, in the order they appear.
std::vector<int> PhaseLines(const std::string& log);

// Every file of the WIM's image (1, or the boot image when boot) lies under folder with the same bytes.
void ExpectHoldsImage(const std::filesystem::path& wim, const std::filesystem::path& folder);

// The paths (relative, '/'-separated, in order) of the files of a WIM's image 1, and one file's bytes.
std::vector<std::string> WimFiles(const std::filesystem::path& wim);
std::optional<std::string> WimFile(const std::filesystem::path& wim, const std::string& path);

bool AllZero(const std::string& bytes);

}  // namespace orla::e2e
