// The progress-reporting file copy: kernel-side transfer in large chunks, holes kept as holes, into a new
// file that takes the target's place only once complete.
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Confinement.h"
#include "FileHandles.h"
#include "Files.h"
#include "Paths.h"

namespace orla {

namespace {

constexpr std::uint64_t kChunk = 16ull << 20;

Error Failure(std::string_view what, std::string_view path, int code) {
    return Error{std::string(what) + " " + std::string(path) + ": " + std::strerror(code), code};
}

// Moves bytes [offset, offset+length) from in to out at the same offset; false with errno on failure.
bool CopyRange(int in, int out, std::uint64_t offset, std::uint64_t length) {
    static thread_local bool kernelCopyWorks = true;
    while (length > 0) {
        const size_t want = static_cast<size_t>(std::min(length, kChunk));
        ssize_t n = -1;
        if (kernelCopyWorks) {
            loff_t inOff = static_cast<loff_t>(offset), outOff = static_cast<loff_t>(offset);
            n = ::copy_file_range(in, &inOff, out, &outOff, want, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopyWorks = false;
            }
        }
        if (!kernelCopyWorks) {
            if (::lseek(out, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
            off_t inOff = static_cast<off_t>(offset);
            n = ::sendfile(out, in, &inOff, want);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;  // the source ended early: it shrank while being copied
            return false;
        }
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

Status CopyContent(int in, int out, std::uint64_t size, std::string_view from, const CopyProgress& progress) {
    if (::ftruncate(out, static_cast<off_t>(size)) != 0)
        return Error{"cannot size the copy of " + std::string(from) + ": " + std::strerror(errno), errno};
    std::uint64_t position = 0;
    while (position < size) {
        // Only data regions are transferred; a hole in the source stays a hole in the copy.
        off_t data = ::lseek(in, static_cast<off_t>(position), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // nothing but a hole up to the end
            data = static_cast<off_t>(position);
        }
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || static_cast<std::uint64_t>(hole) > size) hole = static_cast<off_t>(size);
        if (static_cast<std::uint64_t>(data) > position) {
            position = static_cast<std::uint64_t>(data);
            if (progress) progress(position, size);
        }
        while (position < static_cast<std::uint64_t>(hole)) {
            const std::uint64_t step =
                std::min<std::uint64_t>(kChunk, static_cast<std::uint64_t>(hole) - position);
            if (!CopyRange(in, out, position, step))
                return Error{"cannot copy " + std::string(from) + ": " + std::strerror(errno), errno};
            position += step;
            if (progress) progress(position, size);
        }
    }
    if (position < size && progress) progress(size, size);
    return Ok();
}

}  // namespace

Result<std::string> CreateTemporary(const std::function<int(const char* name)>& create) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            ".orla-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        if (create(name.c_str()) == 0) return name;
        if (errno != EEXIST) return Error{std::strerror(errno), errno};
    }
    return Error{std::strerror(EEXIST), EEXIST};
}

Status RenameIntoPlace(int folder, const std::string& temporary, const std::string& name, bool replace,
                       std::string_view windowsPath) {
    int rc = ::renameat2(folder, temporary.c_str(), folder, name.c_str(), replace ? 0 : RENAME_NOREPLACE);
    if (rc != 0 && !replace && errno == EINVAL) {
        // A file system without the no-replace rename: a hard link fails just as well on an existing name.
        rc = ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0);
        if (rc == 0) ::unlinkat(folder, temporary.c_str(), 0);
    }
    if (rc == 0) return Ok();
    const int code = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    return Failure("cannot create", windowsPath, code);
}

Status CopyIntoPlace(int in, const struct stat& st, const CopyTarget& target, std::string_view from,
                     std::string_view to, const CopyProgress& progress) {
    UniqueFd out;
    Result<std::string> temporary = CreateTemporary([&](const char* name) {
        // A program stays a program: the host's execute bits are not a Windows attribute, so every copy
        // carries them, as every copy of a Windows program can be run.
        out = UniqueFd(::openat(target.folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0644 | (st.st_mode & 0111)));
        return out.get() < 0 ? -1 : 0;
    });
    if (!temporary) return Failure("cannot create", to, temporary.error().code);
    Status copied = CopyContent(in, out.get(), static_cast<std::uint64_t>(st.st_size), from, progress);
    if (copied && target.keepAttributes) {
        char letters[16];
        const ssize_t n = ::fgetxattr(in, kAttribXattr, letters, sizeof letters);
        if ((n > 0 && ::fsetxattr(out.get(), kAttribXattr, letters, static_cast<size_t>(n), 0) != 0) ||
            ::fchmod(out.get(), st.st_mode & 07777) != 0)
            copied = Failure("cannot set attributes of", to, errno);
    }
    if (!copied) {
        ::unlinkat(target.folder, temporary->c_str(), 0);
        return copied;
    }
    return RenameIntoPlace(target.folder, *temporary, target.name, target.replace, to);
}

Status CopyFileWithProgress(std::string_view from, std::string_view to, const CopyProgress& progress,
                            bool failIfExists) {
    Result<Location> source = LocatePath(from);
    if (!source) return source.error();
    Result<Location> target = LocatePath(to);
    if (!target) return target.error();
    Result<UniqueFd> in = OpenLocation(*source, O_RDONLY);
    if (!in) return Failure("cannot open", from, in.error().code);
    struct stat st {};
    if (::fstat(in->get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Error{"not a file: " + std::string(from), EISDIR};
    if (target->relative.empty()) return Failure("cannot create", to, EISDIR);
    Result<UniqueFd> folder = OpenFolder(target->Parent());
    if (!folder) return Failure("cannot create", to, folder.error().code);
    const std::string name = target->Name();
    // What is in the target's place is judged before anything is written: the source itself under another
    // name comes first, whatever the host's permissions would say about writing to it.
    UniqueFd existing(::openat(folder->get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat there {};
    if (existing.get() >= 0 && ::fstat(existing.get(), &there) == 0) {
        if (there.st_dev == st.st_dev && there.st_ino == st.st_ino)
            return Error{"The file cannot be copied onto itself: " + std::string(from), EBUSY};
        if (failIfExists) return Failure("cannot create", to, EEXIST);
        if (S_ISDIR(there.st_mode)) return Failure("cannot create", to, EISDIR);
        if (!S_ISLNK(there.st_mode)) {
            if (Status writable = RefuseReadOnly(existing.get(), to); !writable) return writable;
        }
    }
    return CopyIntoPlace(in->get(), st, {folder->get(), name, !failIfExists, false}, from, to, progress);
}

}  // namespace orla
