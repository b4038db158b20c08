// A medium put into or taken out of a removable or optical drive while the machine's programs run.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/Result.h"

namespace orla::sim {

// The upper-case letter of a drive named on a command line as "E" or "E:" (any case).
std::optional<char> ParseDriveLetter(std::string_view drive);

// Sets media = 1 (insert) or 0 of drive L ("E" or "E:") in machine.ini under its lock, and records
// "orla-machine: medium inserted in E:" / "medium removed from E:" in events.log. The drive's files stay
// with it while it is out. Fails (file untouched) for a name that is no drive letter, a drive the machine
// lacks, a drive of another type, and a drive that already is as asked.
Status ChangeMedium(const std::filesystem::path& machine, std::string_view drive, bool insert);

}  // namespace orla::sim
