// Windows path texts as the tools take them apart: folder, name, joining, wildcards, full paths.
#pragma once

#include <string>
#include <string_view>

namespace orla::sim {

// The folder part with its trailing backslash ("X:\a\" of "X:\a\b.txt", "X:" of "X:b.txt", "" of "b.txt").
std::string_view FolderOf(std::string_view path);
// The last component ("b.txt").
std::string_view NameOf(std::string_view path);
// folder + "\" + name, without doubling a backslash; an empty folder gives the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);
bool HasWildcard(std::string_view path);
// An absolute Windows path: a path with a drive letter as it is, any other one taken from the current folder.
std::string FullPath(std::string_view path);

}  // namespace orla::sim
