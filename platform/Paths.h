// Windows paths on the machine: resolution to host paths through the drive table, case-insensitively.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Confinement.h"
#include "Result.h"

namespace orla {

// Where a Windows path lies: beneath the folder of one of the machine's drives, checked through opened
// folders so that no symbolic link leads out (see Confinement.h). "X:\a", "X:a" (from the current folder
// when it is on X:, else from X:'s root), "\a" and "/a" (from the root of the current drive), and relative
// paths (from the current folder). Each existing component is matched case-insensitively (exact case
// first, then the first variant in byte order); components that do not exist are kept as written. ".."
// never climbs above the drive's root. Fails with ENOENT for a drive the machine lacks, for a rooted or
// relative path when the current folder is on no drive, for UNC and device paths ("\\server", "\\?\",
// "//"), and without a machine; with EINVAL for a name the platform refuses (InvalidName); with EACCES
// for a path that leads outside the machine. With ORLA_MACHINE=host the machine is this computer: it has
// no drives, rooted paths ("/home/u/a.txt") start at the host's root and relative paths at the current
// folder. Without a machine every path fails, with one warning per process.
Result<Location> LocatePath(std::string_view windowsPath, LastLink last = LastLink::Follow);

// The host path of LocatePath: never a place outside the machine.
Result<std::filesystem::path> ResolvePath(std::string_view windowsPath);

// Maps a host path back to a Windows path through the drive table; a host path outside every drive is
// returned as it is (with '/' separators).
std::string ToWindowsPath(const std::filesystem::path& hostPath);

// The process's current folder as a Windows path.
std::string CurrentFolder();

// Case-insensitive Windows wildcard match ('*', '?'; "*.*" matches all; a pattern ending in '.' matches
// a name without extension).
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace orla
