// The progress-reporting file copy: kernel-side transfer in large chunks, holes kept as holes.
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
        return Error{"cannot size " + std::string(from), errno};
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
    // Not emptied on opening: the destination may turn out to be the source or a read-only file.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    UniqueFd out(::openat(folder->get(), name.c_str(), flags, 0644));
    struct stat existing {};
    if (out.get() < 0 || ::fstat(out.get(), &existing) != 0) return Failure("cannot create", to, errno);
    if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino)
        return Error{"The file cannot be copied onto itself: " + std::string(from), EBUSY};
    if (Status writable = RefuseReadOnly(out.get(), to); !writable) return writable;
    Status copied =
        ::ftruncate(out.get(), 0) == 0
            ? CopyContent(in->get(), out.get(), static_cast<std::uint64_t>(st.st_size), from, progress)
            : Failure("cannot write", to, errno);
    if (!copied) ::unlinkat(folder->get(), name.c_str(), 0);  // a half-written copy must not block the retry
    return copied;
}

}  // namespace orla
