// Windows paths on the machine: resolution to host paths through the drive table, case-insensitively.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Result.h"

namespace orla {

// Resolves a Windows path ("X:\Kola-TOOL\a.txt", "sub\file", "\\?\..." is not supported) to a host path.
// Each existing component is matched case-insensitively (exact case first, then the first variant in byte
// order); components that do not exist are kept as written. A relative path is taken from the current
// folder of the process. A host path (starting with '/') is returned unchanged. Fails for a drive the
// machine does not have.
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
