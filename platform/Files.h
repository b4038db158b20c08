// Files and folders on the machine, addressed by Windows paths. Every path is resolved by LocatePath
// (Paths.h) and opened through folders that no symbolic link leads out of, so no call reaches outside the
// machine. Failures carry the system code: ENOENT missing, EINVAL a name the platform refuses, EACCES
// refused (read-only, or leading outside the machine).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace orla {

namespace attrib {
constexpr unsigned kReadOnly = 0x01;
constexpr unsigned kHidden = 0x02;
constexpr unsigned kSystem = 0x04;
constexpr unsigned kDirectory = 0x10;
}  // namespace attrib

struct FindEntry {
    std::string name;  // as stored on the volume
    std::uint64_t size = 0;
    unsigned attributes = 0;  // attrib:: bits
    bool IsFolder() const { return attributes & attrib::kDirectory; }
};

// Directory search: the last component of pattern may hold '*' and '?'. Entries come in byte order of
// their names; "." and "..", and host names no Windows path can hold (InvalidName), are not returned. An
// empty list when nothing matches or the folder is missing.
std::vector<FindEntry> FindFiles(std::string_view pattern);

bool PathExists(std::string_view path);
bool IsFolder(std::string_view path);
Status CreateFolder(std::string_view path);      // one level, as the platform's folder creation
Status CreateFolderTree(std::string_view path);  // every missing level
Status DeleteFileAt(std::string_view path);      // a link is removed itself, not what it leads to
Status RemoveFolderTree(std::string_view path);  // links inside are removed, never followed
// Renames; across file systems makes the entry anew in the target folder (a file with its mode and
// attributes, a link as the same link), puts it in the target's place and then removes the source. A copy
// whose source cannot be removed afterwards is a failure that keeps both files. Refuses to replace a
// read-only file; a link in the target's place is replaced, not followed. A target that is the source's
// own entry in another case renames it to the name as written.
Status MoveFileReplace(std::string_view from, std::string_view to);
Result<unsigned> GetAttributes(std::string_view path);
Status SetAttributes(std::string_view path, unsigned attributes);  // keeps hidden and system bits only

enum class OpenMode { Read, Write, Append, ReadWrite };
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file. Binary mode moves bytes unchanged; text mode writes CR LF for every LF and reads CR LF
// back as LF, as the platform's text streams do. Writing modes refuse a read-only file and leave it as it is.
Result<FilePtr> OpenFile(std::string_view path, OpenMode mode, bool text);

// The device that swallows whatever is written to it (NUL).
Result<FilePtr> OpenNullDevice();

Result<std::string> ReadWholeFile(std::string_view path);
// Writes the text with every LF turned into CR LF (text mode) or unchanged (binary).
Status WriteWholeFile(std::string_view path, std::string_view content, bool text);

// Copy that reports progress after every chunk with the bytes of this file moved so far; refuses to
// overwrite an existing destination when failIfExists is set (EEXIST), a read-only one (EACCES), and the
// source itself (EBUSY, as the platform's sharing violation: the same device and inode by any name, judged
// before anything else). The copy is written beside the destination and renamed into place when whole, so
// a refused or failed copy leaves the destination that was there as it was.
using CopyProgress = std::function<void(std::uint64_t transferred, std::uint64_t total)>;
Status CopyFileWithProgress(std::string_view from, std::string_view to, const CopyProgress& progress,
                            bool failIfExists);

}  // namespace orla
