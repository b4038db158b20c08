/*
 * Reads a USB stick from another machine folder and brings its files and boot image onto the host.
 * FindStick checks that a drive of that machine holds a medium whose SOURCES\BOOT.WIM opens as an
 * image, resolving Windows paths through a temporarily swapped ORLA_MACHINE. CopyStickFiles copies
 * the stick's tree with its links and attributes, and ApplyBootImage extracts image 1 of a WIM
 * with wimlib. Both then run KeepLinksInside from inside the target folder, and the apply also
 * removes entries that are not plain folders, files or links.
 */
#include "sim/machine/StickImport.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <wimlib.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "platform/FileHandles.h"
#include "platform/Machine.h"
#include "platform/Paths.h"
#include "sim/wintools/ImageFiles.h"
#include "sim/wintools/ImageLinks.h"

namespace orla::sim {

namespace fs = std::filesystem;

namespace {

// wimlib's "links are the image's own" fix-up is left out: KeepLinksInside points every link afterwards.
constexpr int kExtractFlags =
    WIMLIB_EXTRACT_FLAG_NO_ACLS | WIMLIB_EXTRACT_FLAG_NORPFIX | WIMLIB_EXTRACT_FLAG_UNIX_DATA;

// Windows paths resolved as the programs of another machine resolve them, while it lives.
class InMachine {
  public:
    // The variable is swapped for the object's lifetime: any old value is kept for the destructor
    // to restore, and a variable that was unset is unset again.
    explicit InMachine(const fs::path& folder) {
        if (const char* current = std::getenv("ORLA_MACHINE")) previous_ = current;
        setenv("ORLA_MACHINE", folder.c_str(), 1);
    }
    ~InMachine() {
        if (previous_)
            setenv("ORLA_MACHINE", previous_->c_str(), 1);
        else
            unsetenv("ORLA_MACHINE");
    }
    // Copying is barred so that only one object restores the variable.
    InMachine(const InMachine&) = delete;
    InMachine& operator=(const InMachine&) = delete;

  private:
    std::optional<std::string> previous_;
};

// The WimPtr takes the handle before the image count is checked, so a file holding no image is
// closed on that early return.
Result<WimPtr> OpenImage(const fs::path& file) {
    WIMStruct* wim = nullptr;
    if (int rc = wimlib_open_wim(file.c_str(), 0, &wim))
        return Error{file.string() + " is no usable image: " + WimlibMessage(rc), EINVAL};
    WimPtr opened(wim);
    wimlib_wim_info info{};
    wimlib_get_wim_info(wim, &info);
    if (info.image_count < 1) return Error{file.string() + " holds no image", EINVAL};
    return opened;
}

// Runs work with the folder as the current folder, where KeepLinksInside works.
Status InFolder(const fs::path& folder, const std::function<Status()>& work) {
    // An O_PATH descriptor only names the folder, which is all WorkingFolder is given to make it
    // the current folder.
    UniqueFd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Error{"cannot open " + folder.string(), errno};
    WorkingFolder inFolder(fd.get());
    if (!inFolder.failure().empty())
        return Error{"cannot enter " + folder.string() + ": " + inFolder.failure(), EIO};
    return work();
}

// The file's hidden and system attributes, which the platform keeps beside the file's data.
std::error_code CopyAttributes(const fs::path& from, const fs::path& to) {
    char value[64];
    // A value longer than 64 bytes fails here and is reported with the call's errno.
    const ssize_t size = ::getxattr(from.c_str(), kAttribXattr, value, sizeof value);
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP ? std::error_code()
                                                    : std::error_code(errno, std::generic_category());
    // A read-only file takes the attribute only while it may be written.
    std::error_code ec;
    const fs::perms perms = fs::status(to, ec).permissions();
    if (!ec) fs::permissions(to, perms | fs::perms::owner_write, ec);
    if (!ec && ::setxattr(to.c_str(), kAttribXattr, value, static_cast<size_t>(size), 0) != 0)
        ec = std::error_code(errno, std::generic_category());
    // The original permissions are put back even when setting the attribute failed, and the first
    // error is the one returned.
    std::error_code restored;
    fs::permissions(to, perms, restored);
    return ec ? ec : restored;
}

// Removes what is neither folder, file nor link, and the set-user-ID and set-group-ID bits of the rest.
Status KeepOnlyPlainEntries(const fs::path& folder) {
    // Special entries are gathered and removed only after the walk, so the walk is not disturbed
    // by entries vanishing under it.
    std::vector<fs::path> special;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        // Links are left to KeepLinksInside and are neither removed nor changed here.
        if (ec || fs::is_symlink(st)) continue;
        if (!fs::is_directory(st) && !fs::is_regular_file(st)) {
            special.push_back(it->path());
        } else if ((st.permissions() & (fs::perms::set_uid | fs::perms::set_gid)) != fs::perms::none) {
            fs::permissions(it->path(), fs::perms::set_uid | fs::perms::set_gid, fs::perm_options::remove,
                            ec);
        }
    }
    // Removal stops at the first error, which is then reported like the others.
    for (const fs::path& entry : special)
        if (!ec) fs::remove(entry, ec);
    if (ec)
        return Error{"cannot see to the applied files in " + folder.string() + ": " + ec.message(),
                     ec.value()};
    return Ok();
}

}  // namespace

// Fails with ENOENT for a folder without machine.ini, a missing drive, medium or BOOT.WIM; with
// EINVAL when the machine's files cannot be read or the image does not open; and with EACCES when
// a path cannot be resolved.
Result<StickSource> FindStick(const fs::path& machine, char letter) {
    const std::string drive = std::string(1, letter) + ":";
    const std::string named = "the machine " + machine.string();
    std::error_code ec;
    if (!fs::is_regular_file(machine / "machine.ini", ec))
        return Error{"no machine in " + machine.string() + " (machine.ini is missing)", ENOENT};
    MachineState state;
    state.kind = MachineKind::Folder;
    state.folder = machine;
    Result<IniFile> ini = ReadMachineFile(machine);
    if (!ini) return Error{named + " cannot be used: " + ini.error().message, EINVAL};
    state.ini = *ini;
    if (Status read = ReadMachineParts(state); !read)
        return Error{named + " cannot be used: " + read.error().message, EINVAL};
    const auto found = state.drives.find(letter);
    if (found == state.drives.end()) return Error{named + " has no drive " + drive, ENOENT};
    const DriveInfo& stick = found->second;
    if (!stick.hasMedium) return Error{drive + " of " + named + " holds no medium", ENOENT};

    // From here ResolvePath maps "E:\" and the boot path into the other machine's folder; the host
    // paths it returns stay usable after the variable is restored.
    InMachine in(machine);
    Result<fs::path> files = ResolvePath(drive + "\\");
    if (!files) return Error{"cannot reach " + drive + " of " + named + ": " + files.error().message, EACCES};
    const std::string bootPath = drive + "\\SOURCES\\BOOT.WIM";
    Result<fs::path> boot = ResolvePath(bootPath);
    if (!boot)
        return Error{"cannot reach " + bootPath + " of " + named + ": " + boot.error().message, EACCES};
    if (!fs::is_regular_file(*boot, ec)) return Error{named + " has no " + bootPath, ENOENT};
    // The image is opened only as a check and is closed again at once.
    if (Result<WimPtr> image = OpenImage(*boot); !image) return image.error();
    // A stick of unknown size is given 0 MB.
    return StickSource{*files, *boot, stick.label, stick.fileSystem, stick.sizeMb.value_or(0)};
}

Status CopyStickFiles(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    std::vector<std::string> links;
    // The walk visits a folder before its contents, so each create_directory finds its parent
    // already made.
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        const fs::path target = to / relative;
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        // Links are recreated with the same target text instead of being followed, and their paths
        // relative to the copy are kept in generic form for KeepLinksInside.
        if (fs::is_symlink(st)) {
            const fs::path pointed = fs::read_symlink(it->path(), ec);
            if (!ec) fs::create_symlink(pointed, target, ec);
            links.push_back(relative.generic_string());
            continue;
        }
        if (fs::is_directory(st))
            fs::create_directory(target, ec);
        else if (fs::is_regular_file(st))
            fs::copy_file(it->path(), target, ec);
        else
            return Error{"the stick holds " + it->path().string() + ", neither a file, a folder nor a link",
                         EINVAL};
        // Attributes are copied for folders and files but not for links.
        if (!ec) ec = CopyAttributes(it->path(), target);
    }
    if (ec) return Error{"cannot copy the stick's files to " + to.string() + ": " + ec.message(), ec.value()};
    return InFolder(to, [&] { return KeepLinksInside(links); });
}

Status ApplyBootImage(const fs::path& wim, const fs::path& folder) {
    Result<WimPtr> image = OpenImage(wim);
    if (!image) return image.error();
    // The link paths are read from image 1 before extraction, so the links can be fixed after
    // wimlib writes them.
    Result<std::vector<std::string>> links = ImageLinkPaths(image->get(), 1);
    if (!links) return Error{"cannot apply " + wim.string() + ": " + links.error().message, EINVAL};
    std::error_code ec;
    fs::create_directories(folder, ec);
    return InFolder(folder, [&]() -> Status {
        // Image 1 is extracted into the current folder, which InFolder has made the target folder.
        const int rc = wimlib_extract_image(image->get(), 1, ".", kExtractFlags);
        // Whatever an apply made before it failed is seen to as well.
        const Status kept = KeepLinksInside(*links);
        const Status plain = KeepOnlyPlainEntries(".");
        // An extraction error wins over the fix-ups' results, and a link error wins over one from
        // KeepOnlyPlainEntries.
        if (rc) return Error{"cannot apply " + wim.string() + ": " + WimlibMessage(rc), EIO};
        return kept ? plain : kept;
    });
}

}  // namespace orla::sim
