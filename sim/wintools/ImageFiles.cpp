/*
 * Resolves Windows paths of the machine to Locations and opens them through the platform, so that
 * wimlib receives descriptors for files and folders. OpenAt serves the two file openers, while the
 * folder opener resolves its own path to choose between making missing folders and opening an
 * existing one. WorkingFolder keeps a handle on the current folder before changing into the given
 * one, and changes back on destruction only if entering succeeded.
 */
#include "sim/wintools/ImageFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wimlib.h>

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"

namespace orla::sim {

namespace {

Result<UniqueFd> OpenAt(std::string_view windowsPath, int flags) {
    Result<Location> where = LocatePath(windowsPath);
    if (!where) return where.error();
    return OpenLocation(*where, flags);
}

}  // namespace

Result<UniqueFd> OpenMachineFile(std::string_view windowsPath) {
    Result<UniqueFd> file = OpenAt(windowsPath, O_RDONLY);
    if (!file) return file;
    struct stat st {};
    if (::fstat(file->get(), &st) != 0) return Error{std::strerror(errno), errno};
    // Opening read-only also succeeds on folders and other non-regular entries, so the type is
    // checked afterwards and anything else is refused with EISDIR.
    if (!S_ISREG(st.st_mode)) return Error{"it is not a file", EISDIR};
    return file;
}

Result<UniqueFd> CreateMachineFile(std::string_view windowsPath) {
    return OpenAt(windowsPath, O_WRONLY | O_CREAT | O_TRUNC);
}

Result<UniqueFd> OpenMachineFolder(std::string_view windowsPath, bool create) {
    Result<Location> where = LocatePath(windowsPath);
    if (!where) return where.error();
    Result<UniqueFd> folder = create ? FolderByComponents(*where, true) : OpenFolder(*where);
    // Only ENOTDIR is reworded; every other error passes through unchanged.
    if (!folder && folder.error().code == ENOTDIR) return Error{"it is not a folder", ENOTDIR};
    return folder;
}

std::string WimlibMessage(int code) { return wimlib_get_error_string(static_cast<wimlib_error_code>(code)); }

WorkingFolder::WorkingFolder(int folderFd) : previous_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (::fchdir(folderFd) != 0) failure_ = std::strerror(errno);
}

WorkingFolder::~WorkingFolder() {
    // A current folder that was gone before stays gone: there is nothing to return to.
    if (failure_.empty() && previous_.get() >= 0) {
        [[maybe_unused]] const int rc = ::fchdir(previous_.get());
    }
}

}  // namespace orla::sim
