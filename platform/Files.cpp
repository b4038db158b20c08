/*
 * Carries out the Windows-path file calls on the host: each path becomes a Location through
 * Locate, then is opened either as the entry itself (OpenExisting, an O_PATH handle plus its
 * fstat) or as its holding folder plus last name (OpenHoldingFolder). Later steps work through
 * those descriptors with the *at calls instead of walking the path again. Attributes combine the
 * owner write bit and the folder bit with hidden and system letters kept in an extended attribute,
 * and the writing calls consult RefuseReadOnly before changing anything. A move tries one renameat
 * and, across file systems, rebuilds the entry with MoveAcross before unlinking the source.
 */
#include "Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "FileHandles.h"
#include "Paths.h"
#include "TextStream.h"

namespace orla {

namespace {

// The code travels with the message so callers can test errno values. For example, ("cannot
// delete", "C:\a", ENOENT) gives "cannot delete C:\a: " followed by the strerror text, with code
// ENOENT.
Error SystemError(std::string_view what, std::string_view path, int code) {
    return Error{std::string(what) + " " + std::string(path) + ": " + std::strerror(code), code};
}

// A failure to open what path names, told with the operation.
Error Failed(std::string_view what, std::string_view path, const Error& cause) {
    // The cause's code is kept unchanged and only its message is prefixed, so a caller sees the
    // same errno as the failed open.
    return Error{std::string(what) + " " + std::string(path) + ": " + cause.message, cause.code};
}

// Cuts after the last '\' or '/', and the folder part keeps that separator so folder + entry name
// forms a full path again, as FindFiles relies on. For example, "C:\dir\*.txt" gives "C:\dir\" and
// "*.txt". With no separator, a drive prefix is split off ("C:x*" gives "C:" and "x*"); otherwise
// the folder is empty ("*.txt" gives "" and "*.txt").
std::pair<std::string_view, std::string_view> SplitFolderAndName(std::string_view pattern) {
    size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        if (pattern.size() >= 2 && pattern[1] == ':') return {pattern.substr(0, 2), pattern.substr(2)};
        return {std::string_view{}, pattern};
    }
    return {pattern.substr(0, cut + 1), pattern.substr(cut + 1)};
}

// An empty path, such as the folder part of a bare pattern, is passed on as ".". By default a link
// in the last place is followed.
Result<Location> Locate(std::string_view path, LastLink last = LastLink::Follow) {
    return LocatePath(path.empty() ? "." : path, last);
}

// The file or folder at path, opened as a path handle, with its status.
struct Opened {
    UniqueFd fd;
    struct stat st {};
};

// O_PATH is enough for fstat and for handing the handle on, so no read permission on the entry is
// needed. A Locate failure is returned as it came; an open failure is prefixed with the path.
// PathExists and IsFolder treat any failure here as absence.
Result<Opened> OpenExisting(std::string_view path) {
    Result<Location> where = Locate(path);
    if (!where) return where.error();
    Result<UniqueFd> fd = OpenLocation(*where, O_PATH);
    if (!fd) return Failed("cannot open", path, fd.error());
    Opened opened{std::move(*fd), {}};
    if (::fstat(opened.fd.get(), &opened.st) != 0) return SystemError("cannot read", path, errno);
    return opened;
}

// The folder holding the last name of path, opened without following a link, with that name.
struct InFolder {
    UniqueFd folder;
    std::string name;
};

// The last argument decides whether a final link is resolved; every caller here passes Keep so it
// acts on the entry itself. A path that locates to a drive root has no entry to act on, so it is
// refused with EBUSY before any folder is opened.
Result<InFolder> OpenHoldingFolder(std::string_view path, LastLink last) {
    Result<Location> where = Locate(path, last);
    if (!where) return where.error();
    if (where->relative.empty())
        return Error{"the root of a drive has no folder above it: " + std::string(path), EBUSY};
    Result<UniqueFd> folder = OpenFolder(where->Parent());
    if (!folder) return Failed("cannot open the folder of", path, folder.error());
    return InFolder{std::move(*folder), where->Name()};
}

// Removes a folder and everything in it through opened folders; a link inside is removed, not followed.
// Returns 0, or the system code of the first failure (what could be removed is gone).
int RemoveTreeAt(int parent, const char* name) {
    // O_NOFOLLOW makes a link standing where a folder was expected fail to open instead of being
    // descended into; O_DIRECTORY rejects anything that is not a folder.
    UniqueFd folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) return errno;
    // Ownership is released only after fdopendir succeeds, because closedir then closes the
    // descriptor; if fdopendir fails, UniqueFd still closes it.
    DIR* dir = ::fdopendir(folder.get());
    if (!dir) return errno;
    folder.Release();
    int failure = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        struct stat st {};
        int code = 0;
        // AT_SYMLINK_NOFOLLOW makes a link report as a link, so it goes to unlinkat and is never
        // recursed into.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            code = errno;
        else if (S_ISDIR(st.st_mode))
            code = RemoveTreeAt(::dirfd(dir), entry->d_name);
        else if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0)
            code = errno;
        // Only the first failure is kept, but the loop goes on removing the other entries, so as
        // much as possible is gone.
        if (!failure) failure = code;
    }
    ::closedir(dir);
    // The folder itself is removed only when everything inside went; otherwise the first failure
    // inside is what the caller sees.
    if (!failure && ::unlinkat(parent, name, AT_REMOVEDIR) != 0) failure = errno;
    return failure;
}

}  // namespace

// The extended attribute is read through a path naming the open handle. At most 15 bytes are read,
// and when it is absent n is -1, the loop does not run, and neither hidden nor system is set.
// Letters count in either case. For example, attribute "HS" on a folder with mode 0555 gives
// kHidden|kSystem|kDirectory|kReadOnly = 0x17.
unsigned AttributesOf(int fd, const struct stat& st) {
    char value[16] = {};
    const ssize_t n = ::getxattr(HandlePath(fd).c_str(), kAttribXattr, value, sizeof value - 1);
    unsigned bits = 0;
    for (ssize_t i = 0; i < n; ++i) {
        if (value[i] == 'H' || value[i] == 'h') bits |= attrib::kHidden;
        if (value[i] == 'S' || value[i] == 's') bits |= attrib::kSystem;
    }
    if (S_ISDIR(st.st_mode)) bits |= attrib::kDirectory;
    if (!(st.st_mode & S_IWUSR)) bits |= attrib::kReadOnly;
    return bits;
}

// The status is read anew from the descriptor, so the check sees the mode as it is at this moment,
// not as it was when the path was located.
Status RefuseReadOnly(int fd, std::string_view windowsPath) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return SystemError("cannot read", windowsPath, errno);
    if (AttributesOf(fd, st) & attrib::kReadOnly)
        return Error{"Access is denied: " + std::string(windowsPath) + " is read-only", EACCES};
    return Ok();
}

std::vector<FindEntry> FindFiles(std::string_view pattern) {
    // The name part is the wildcard pattern; the folder part is listed.
    auto [folder, name] = SplitFolderAndName(pattern);
    std::vector<FindEntry> found;
    Result<Location> where = Locate(folder);
    // Any failure to locate, open or list the folder yields an empty list, as when nothing
    // matches.
    if (!where) return found;
    Result<UniqueFd> listing = OpenLocation(*where, O_RDONLY | O_DIRECTORY);
    if (!listing) return found;
    DIR* dir = ::fdopendir(listing->get());
    if (!dir) return found;
    listing->Release();
    while (const dirent* entry = ::readdir(dir)) {
        std::string entryName = entry->d_name;
        // A host name no Windows path can name (a '\\' in it, a device name) is no entry of the volume.
        if (entryName == "." || entryName == ".." || InvalidName(entryName) ||
            !WildcardMatch(name, entryName))
            continue;
        // Each entry is opened relative to the listing's descriptor without following a link. An
        // entry that disappears between readdir and this open, or cannot be examined, is skipped.
        Opened opened{UniqueFd(::openat(::dirfd(dir), entry->d_name, O_PATH | O_NOFOLLOW | O_CLOEXEC)), {}};
        if (opened.fd.get() < 0 || ::fstat(opened.fd.get(), &opened.st) != 0) continue;
        if (S_ISLNK(opened.st.st_mode)) {
            // A link shows what it leads to inside the machine; one leading out, or nowhere, is left out.
            Result<Opened> target = OpenExisting(std::string(folder) + entryName);
            if (!target) continue;
            opened = std::move(*target);
        }
        FindEntry item;
        item.name = std::move(entryName);
        item.attributes = AttributesOf(opened.fd.get(), opened.st);
        // A link shows the size and attributes of what it leads to, under the link's own name;
        // folders always report size 0.
        item.size = S_ISDIR(opened.st.st_mode) ? 0 : static_cast<std::uint64_t>(opened.st.st_size);
        found.push_back(std::move(item));
    }
    ::closedir(dir);
    // readdir gives no fixed order, so the list is sorted by name to give callers a stable order.
    std::sort(found.begin(), found.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    return found;
}

// A missing entry, a refused one and a link leading out of the machine all count as not existing.
bool PathExists(std::string_view path) { return OpenExisting(path).ok(); }

bool IsFolder(std::string_view path) {
    Result<Opened> opened = OpenExisting(path);
    return opened && S_ISDIR(opened->st.st_mode);
}

// Keep means a link at the final name is not followed, so mkdirat fails with EEXIST there. A
// missing parent fails earlier, in OpenHoldingFolder. The mode 0755 is further reduced by the
// process umask.
Status CreateFolder(std::string_view path) {
    Result<InFolder> place = OpenHoldingFolder(path, LastLink::Keep);
    if (!place) return place.error();
    if (::mkdirat(place->folder.get(), place->name.c_str(), 0755) != 0)
        return SystemError("cannot create folder", path, errno);
    return Ok();
}

Status CreateFolderTree(std::string_view path) {
    Result<Location> where = Locate(path);
    if (!where) return where.error();
    Result<UniqueFd> made = FolderByComponents(*where, true);
    if (!made) return Failed("cannot create folder", path, made.error());
    return Ok();
}

// unlinkat with flags 0 does not remove folders, so a folder path fails here rather than being
// removed.
Status DeleteFileAt(std::string_view path) {
    Result<InFolder> place = OpenHoldingFolder(path, LastLink::Keep);
    if (!place) return place.error();
    if (::unlinkat(place->folder.get(), place->name.c_str(), 0) != 0)
        return SystemError("cannot delete", path, errno);
    return Ok();
}

Status RemoveFolderTree(std::string_view path) {
    Result<InFolder> place = OpenHoldingFolder(path, LastLink::Keep);
    if (!place) return place.error();
    struct stat st {};
    // The status is read without following a link, so the next step can tell a link apart from a
    // real folder.
    if (::fstatat(place->folder.get(), place->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return SystemError("cannot remove folder", path, errno);
    // A link to a folder goes as a link: what it leads to stays.
    if (S_ISLNK(st.st_mode)) {
        if (::unlinkat(place->folder.get(), place->name.c_str(), 0) != 0)
            return SystemError("cannot remove folder", path, errno);
        return Ok();
    }
    // A plain file given as a folder is refused with ENOTDIR and left in place.
    if (!S_ISDIR(st.st_mode)) return SystemError("cannot remove folder", path, ENOTDIR);
    if (const int failure = RemoveTreeAt(place->folder.get(), place->name.c_str()))
        return SystemError("cannot remove folder", path, failure);
    return Ok();
}

namespace {

// Whether two opened folders are the same folder.
bool SameFolder(int a, int b) {
    // Device and inode identify a folder whatever path reached it; if either fstat fails, the
    // folders count as different.
    struct stat sa {
    }, sb{};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Another drive may sit on another file system: the entry is made anew in the target folder (a link as
// the same link, a file as a copy with its attributes) and takes the target's place whole.
Status MoveAcross(const InFolder& source, const InFolder& target, std::string_view from,
                  std::string_view to) {
    struct stat st {};
    if (::fstatat(source.folder.get(), source.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return SystemError("cannot move", from, errno);
    if (S_ISLNK(st.st_mode)) {
        char text[PATH_MAX];
        // readlinkat does not terminate the text. A result that fills the whole buffer may have
        // been cut short, so it is refused with ENAMETOOLONG.
        const ssize_t n = ::readlinkat(source.folder.get(), source.name.c_str(), text, sizeof text);
        if (n < 0 || static_cast<size_t>(n) == sizeof text)
            return SystemError("cannot move", from, n < 0 ? errno : ENAMETOOLONG);
        const std::string linkText(text, static_cast<size_t>(n));
        // The link is made under a temporary name and then renamed over the target, so the target
        // is replaced in one step and a failed symlinkat leaves it untouched.
        Result<std::string> temporary = CreateTemporary(
            [&](const char* name) { return ::symlinkat(linkText.c_str(), target.folder.get(), name); });
        if (!temporary) return SystemError("cannot create", to, temporary.error().code);
        return RenameIntoPlace(target.folder.get(), *temporary, target.name, true, to);
    }
    // Only links and regular files can be rebuilt across file systems; anything else reports
    // EXDEV, as the rename itself did.
    if (!S_ISREG(st.st_mode)) return SystemError("cannot move", from, EXDEV);
    // O_NOFOLLOW refuses an entry that became a link after the fstatat above. The fstat then
    // refreshes st from the file actually opened.
    UniqueFd in(::openat(source.folder.get(), source.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) return SystemError("cannot open", from, errno);
    // Replaces any existing target and keeps the source's mode bits and attributes, as a move
    // needs; no progress is reported.
    return CopyIntoPlace(in.get(), st, {target.folder.get(), target.name, true, true}, from, to, nullptr);
}

}  // namespace

Status MoveFileReplace(std::string_view from, std::string_view to) {
    Result<InFolder> source = OpenHoldingFolder(from, LastLink::Keep);
    if (!source) return source.error();
    Result<InFolder> target = OpenHoldingFolder(to, LastLink::Keep);
    if (!target) return target.error();
    // For example, moving "C:\A.txt" to "C:\a.txt" finds the target as the existing "A.txt", so
    // target and source have the same name in the same folder. The name as written, "a.txt", is
    // used instead. If to ends in a separator, the written name is empty and the located name
    // stays.
    if (target->name == source->name && SameFolder(source->folder.get(), target->folder.get())) {
        // The target was found as the source's own entry in another case: the entry takes the name as
        // written.
        const std::string_view written = SplitFolderAndName(to).second;
        if (!written.empty()) target->name = written;
    }
    // A link in the way is replaced as a link; a file keeps its read-only protection.
    UniqueFd existing(::openat(target->folder.get(), target->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (existing.get() >= 0 && ::fstat(existing.get(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        if (Status writable = RefuseReadOnly(existing.get(), to); !writable) return writable;
    }
    // On one file system renameat replaces the target in a single step; only EXDEV, meaning
    // different file systems, falls through to the copy below.
    const int renamed =
        ::renameat(source->folder.get(), source->name.c_str(), target->folder.get(), target->name.c_str());
    if (renamed == 0) return Ok();
    if (errno != EXDEV) return SystemError("cannot move", from, errno);
    if (Status moved = MoveAcross(*source, *target, from, to); !moved) return moved;
    // The source is removed only after the copy is in place, so a failure here leaves both
    // entries.
    if (::unlinkat(source->folder.get(), source->name.c_str(), 0) != 0) {
        const int code = errno;
        return Error{"cannot move " + std::string(from) + ": it was copied to " + std::string(to) +
                         " but cannot be removed (" + std::strerror(code) + "); both copies are kept",
                     code};
    }
    return Ok();
}

// The final link is followed, so a link reports the attributes of what it leads to.
Result<unsigned> GetAttributes(std::string_view path) {
    Result<Opened> opened = OpenExisting(path);
    if (!opened) return opened.error();
    return AttributesOf(opened->fd.get(), opened->st);
}

// Only hidden and system become letters; read-only and folder bits in attributes are ignored. For
// example, kReadOnly|kHidden writes "H". When no letter is set, the extended attribute is removed,
// and ENODATA (nothing there to remove) counts as success.
Status SetAttributes(std::string_view path, unsigned attributes) {
    Result<Opened> opened = OpenExisting(path);
    if (!opened) return opened.error();
    const std::string handle = HandlePath(opened->fd.get());
    std::string letters;
    if (attributes & attrib::kHidden) letters += 'H';
    if (attributes & attrib::kSystem) letters += 'S';
    int rc = letters.empty() ? ::removexattr(handle.c_str(), kAttribXattr)
                             : ::setxattr(handle.c_str(), kAttribXattr, letters.data(), letters.size(), 0);
    if (rc != 0 && !(letters.empty() && errno == ENODATA))
        return SystemError("cannot set attributes of", path, errno);
    return Ok();
}

// Write opens without O_TRUNC and truncates only after RefuseReadOnly, and the stream mode "w"
// given to fdopen does not truncate either. ReadWrite has no O_CREAT, so a missing file fails.
// Read skips the read-only check.
Result<FilePtr> OpenFile(std::string_view path, OpenMode mode, bool text) {
    Result<Location> where = Locate(path);
    if (!where) return where.error();
    int flags = 0;
    const char* fmode = "rb";
    switch (mode) {
        case OpenMode::Read:
            flags = O_RDONLY;
            fmode = "r";
            break;
        case OpenMode::Write:
            flags = O_WRONLY | O_CREAT;
            fmode = "w";
            break;
        case OpenMode::Append:
            flags = O_WRONLY | O_CREAT | O_APPEND;
            fmode = "a";
            break;
        case OpenMode::ReadWrite:
            flags = O_RDWR;
            fmode = "r+";
            break;
    }
    Result<UniqueFd> fd = OpenLocation(*where, flags);
    if (!fd) return Failed("cannot open", path, fd.error());
    if (mode != OpenMode::Read) {
        if (Status writable = RefuseReadOnly(fd->get(), path); !writable) return writable.error();
        // Emptied only once known writable: a refused file keeps its content.
        if (mode == OpenMode::Write && ::ftruncate(fd->get(), 0) != 0)
            return SystemError("cannot write", path, errno);
    }
    // The descriptor leaves UniqueFd before it goes to the stream, so the stream alone closes it
    // once it exists.
    const int raw = fd->Release();
    std::FILE* file = text ? OpenTextStream(raw, fmode) : ::fdopen(raw, fmode);
    if (!file) {
        const int code = errno;
        if (!text) ::close(raw);  // the text stream closes its descriptor itself when it fails
        return SystemError("cannot open", path, code);
    }
    return FilePtr(file);
}

Result<FilePtr> OpenNullDevice() {
    std::FILE* file = std::fopen("/dev/null", "wb");
    if (!file) return Error{std::string("cannot open the null device: ") + std::strerror(errno), errno};
    return FilePtr(file);
}

// The file is opened in binary mode and read in 64 KiB pieces, so bytes arrive unchanged. A stream
// error is reported as EIO whatever its cause.
Result<std::string> ReadWholeFile(std::string_view path) {
    auto file = OpenFile(path, OpenMode::Read, false);
    if (!file) return file.error();
    std::string content;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file->get())) > 0) content.append(buffer, n);
    if (std::ferror(file->get())) return SystemError("cannot read", path, EIO);
    return content;
}

// fflush brings buffered write errors out before the function returns. A zero errno is reported as
// EIO.
Status WriteWholeFile(std::string_view path, std::string_view content, bool text) {
    auto file = OpenFile(path, OpenMode::Write, text);
    if (!file) return file.error();
    if (std::fwrite(content.data(), 1, content.size(), file->get()) != content.size() ||
        std::fflush(file->get()) != 0)
        return SystemError("cannot write", path, errno ? errno : EIO);
    return Ok();
}

}  // namespace orla
