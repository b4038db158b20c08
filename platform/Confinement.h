// Keeping file operations inside the machine: host locations beneath a drive's folder, reached without
// following a symbolic link out of the machine. Used by the platform's own file services only.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace orla {

// An owned file descriptor, closed on destruction.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    int Release();

  private:
    int fd_ = -1;
};

// A place on the host beneath one root folder. Every existing component of relative is a real folder or
// file, never a symbolic link, so the place can be opened again without following any link; components
// that do not exist yet close the path as written.
struct Location {
    std::filesystem::path root;      // canonical
    std::filesystem::path relative;  // below root; empty for the root itself
    std::filesystem::path Host() const { return relative.empty() ? root : root / relative; }
    std::string Name() const { return relative.filename().string(); }
    Location Parent() const { return {root, relative.parent_path()}; }
};

// Whether a file or folder name is one the platform refuses: characters < > : " | ? * \ / and controls,
// and the device names CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with or without an extension. A host
// entry with such a name is out of reach of every path.
bool InvalidName(std::string_view name);

// What the last component may be: followed when it is a link (opening, reading attributes), or kept as the
// link itself (deleting, renaming).
enum class LastLink { Follow, Keep };

// Walks names from root one component at a time through opened folders: each name exactly when it exists,
// else its first case variant in byte order, else as written. A symbolic link is followed only to a place
// beneath one of roots (the canonical folders the machine's paths may reach): a relative target from where
// the link lies, an absolute one from the root it starts with. A link leading anywhere else, or ".." above
// the root, is refused with EACCES; more than 40 links with ELOOP; a name InvalidName refuses (from a
// link's target) with EINVAL, and no such host entry is taken as a case variant.
Result<Location> WalkBeneath(const std::vector<std::filesystem::path>& roots,
                             const std::filesystem::path& root, const std::vector<std::string>& names,
                             LastLink last);

// Opens the folder at a location as a path handle without following any link, so that a link swapped in
// since the walk fails (ELOOP) instead of leading out: one kernel call beneath the root (openat2) where the
// kernel offers it, else FolderByComponents.
Result<UniqueFd> OpenFolder(const Location& folder);

// Opens each folder of the location in turn from its root without following a link, creating the missing
// ones when create is set.
Result<UniqueFd> FolderByComponents(const Location& folder, bool create);

// Opens the location: its folder as above, then its last name without following a link. flags are open(2)
// flags; mode applies to a file made with O_CREAT.
Result<UniqueFd> OpenLocation(const Location& where, int flags, mode_t mode = 0644);

// "/proc/self/fd/N": names the file behind a path handle for the calls that take a path (extended
// attributes), reaching exactly that file.
std::string HandlePath(int fd);

}  // namespace orla
