// Files and folders on the machine, addressed by Windows paths.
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
    std::string name;          // as stored on the volume
    std::uint64_t size = 0;
    unsigned attributes = 0;   // attrib:: bits
    bool IsFolder() const { return attributes & attrib::kDirectory; }
};

// Directory search: the last component of pattern may hold '*' and '?'. Entries come in byte order of
// their names; "." and ".." are not returned. An empty list when nothing matches or the folder is missing.
std::vector<FindEntry> FindFiles(std::string_view pattern);

bool PathExists(std::string_view path);
bool IsFolder(std::string_view path);
Status CreateFolder(std::string_view path);          // one level, as the platform's folder creation
Status CreateFolderTree(std::string_view path);      // every missing level
Status DeleteFileAt(std::string_view path);
Status RemoveFolderTree(std::string_view path);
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
// back as LF, as the platform's text streams do.
Result<FilePtr> OpenFile(std::string_view path, OpenMode mode, bool text);

Result<std::string> ReadWholeFile(std::string_view path);
// Writes the text with every LF turned into CR LF (text mode) or unchanged (binary).
Status WriteWholeFile(std::string_view path, std::string_view content, bool text);

// Copy that reports progress after every chunk with the bytes of this file moved so far; refuses to
// overwrite an existing destination when failIfExists is set.
using CopyProgress = std::function<void(std::uint64_t transferred, std::uint64_t total)>;
Status CopyFileWithProgress(std::string_view from, std::string_view to, const CopyProgress& progress,
                            bool failIfExists);

}  // namespace orla
