// What the file services read, check and write on opened files; shared by Files.cpp and FileCopy.cpp.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "Files.h"
#include "Result.h"

namespace orla {

// Where the hidden and system attributes live on the host: letters 'H' and 'S'.
inline constexpr const char* kAttribXattr = "user.orla.attrib";

// attrib:: bits of an opened file: folder, read-only (the owner may not write), hidden and system (the
// extended attribute user.orla.attrib).
unsigned AttributesOf(int fd, const struct stat& st);

// Refuses writing into a file with the read-only attribute (EACCES, "Access is denied"): the attribute
// decides, not the host's permission check, which lets root write anywhere.
Status RefuseReadOnly(int fd, std::string_view windowsPath);

// Makes a new entry under a fresh temporary name: create(name) returns 0, or -1 with errno
// (EEXIST tries the next name). Returns the name used.
Result<std::string> CreateTemporary(const std::function<int(const char* name)>& create);

// Puts the entry temporary of folder in the place of name: replacing whatever is there (a link as the
// link itself), or failing with EEXIST when replace is false. The temporary is gone either way.
Status RenameIntoPlace(int folder, const std::string& temporary, const std::string& name, bool replace,
                       std::string_view windowsPath);

// The target of a copy: its folder, opened, and its name there.
struct CopyTarget {
    int folder = -1;
    std::string name;
    bool replace = true;          // an existing target is replaced; else EEXIST
    bool keepAttributes = false;  // the source's mode bits and attributes go with it (a move)
};

// Copies the opened regular file in (with its status st) into a new file beside the target, renamed over
// the target only once complete: a failed copy leaves an existing target whole and leaves no file behind.
Status CopyIntoPlace(int in, const struct stat& st, const CopyTarget& target, std::string_view from,
                     std::string_view to, const CopyProgress& progress);

}  // namespace orla
