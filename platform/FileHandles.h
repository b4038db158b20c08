// What the file services read and check on an opened file; shared by Files.cpp and FileCopy.cpp.
#pragma once

#include <sys/stat.h>

#include <string_view>

#include "Result.h"

namespace orla {

// attrib:: bits of an opened file: folder, read-only (the owner may not write), hidden and system (the
// extended attribute user.orla.attrib).
unsigned AttributesOf(int fd, const struct stat& st);

// Refuses writing into a file with the read-only attribute (EACCES, "Access is denied"): the attribute
// decides, not the host's permission check, which lets root write anywhere.
Status RefuseReadOnly(int fd, std::string_view windowsPath);

}  // namespace orla
