// Raw physical drives on the machine: [disk.n] image files or block devices, or the host's whole disks.
#include "RawDisk.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "Machine.h"

namespace orla {

namespace {

namespace fs = std::filesystem;

// Device names are this prefix followed by a decimal drive number.
constexpr std::string_view kDevicePrefix = "\\\\.\\PHYSICALDRIVE";
// A cylinder is 255 heads of 63 sectors; Geometry divides the disk size by this and truncates, so
// a disk smaller than one cylinder reports zero cylinders.
constexpr std::uint64_t kBytesPerCylinder = 255ull * 63ull * kSectorSize;

Error SystemError(std::string_view what, int code) {
    return Error{std::string(what) + ": " + std::strerror(code), code};
}

// The prefix is matched without case, and the rest must be all digits. For example,
// "\\.\PHYSICALDRIVE2" gives 2, but "\\.\PHYSICALDRIVE2x" fails because from_chars stops before
// the x. The prefix alone fails the size test, and a minus sign fails the number < 0 test.
std::optional<int> DriveNumber(std::string_view deviceName) {
    if (deviceName.size() <= kDevicePrefix.size() ||
        !EqualsNoCase(deviceName.substr(0, kDevicePrefix.size()), kDevicePrefix))
        return std::nullopt;
    std::string_view digits = deviceName.substr(kDevicePrefix.size());
    int number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 0) return std::nullopt;
    return number;
}

struct DiskLocation {
    fs::path path;
    MediaType media = MediaType::Fixed;
    std::set<std::uint64_t> badSectors;
};

// A whole disk of the host, as /dev/<name>.
Result<DiskLocation> HostDisk(int number) {
    Result<std::string> name = HostDiskName(number);
    if (!name) return name.error();
    // If the sysfs file is missing or unreadable, flag stays 0 and the disk counts as Fixed.
    std::ifstream removable("/sys/block/" + *name + "/removable");
    int flag = 0;
    removable >> flag;
    return DiskLocation{fs::path("/dev") / *name, flag ? MediaType::Removable : MediaType::Fixed, {}};
}

Result<DiskLocation> MachineDisk(int number) {
    // Only a Folder machine looks in its [disk.n] table; a Host machine maps the number to a host
    // disk, and None fails with ENOENT after a warning.
    MachineState machine = LoadMachine();
    switch (machine.kind) {
        case MachineKind::None:
            WarnNoMachine();
            return SystemError("no machine, no physical drive", ENOENT);
        case MachineKind::Host:
            return HostDisk(number);
        case MachineKind::Folder:
            break;
    }
    auto disk = machine.disks.find(number);
    if (disk == machine.disks.end()) return SystemError("no such physical drive", ENOENT);
    // The bad sectors are taken from the machine's disk entry, so Check can fail reads and writes
    // on them.
    return DiskLocation{disk->second.image, disk->second.removable ? MediaType::Removable : MediaType::Fixed,
                        disk->second.badSectors};
}

// A Linux file has no sharing modes: the requested one is kept for what it says, not enforced.
class FileDisk final : public RawDisk {
  public:
    // Takes ownership of fd, which the destructor closes; copying is deleted so the descriptor is
    // never closed twice.
    FileDisk(int fd, std::uint64_t size, DiskLocation location, DiskShare share)
        : fd_(fd), size_(size), location_(std::move(location)), share_(share) {}
    ~FileDisk() override { ::close(fd_); }
    FileDisk(const FileDisk&) = delete;
    FileDisk& operator=(const FileDisk&) = delete;

    Result<DiskGeometry> Geometry() override {
        DiskGeometry geometry;
        geometry.cylinders = size_ / kBytesPerCylinder;
        geometry.mediaType = location_.media;
        geometry.totalBytes = size_;
        return geometry;
    }

    Status ReadAt(std::uint64_t offset, void* buffer, std::uint32_t bytes) override {
        if (Status checked = Check(offset, bytes); !checked) return checked;
        auto* out = static_cast<char*>(buffer);
        for (std::uint32_t done = 0; done < bytes;) {
            // pread may transfer fewer bytes than asked, so the loop resumes at offset + done; an
            // interrupted call is simply retried.
            ssize_t n = ::pread(fd_, out + done, bytes - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return SystemError("read failed", errno);
            // Zero bytes means end of file was reached even though Check passed, and this is
            // reported as EIO instead of looping forever.
            if (n == 0) return SystemError("read failed", EIO);  // the image shrank under us
            done += static_cast<std::uint32_t>(n);
        }
        return Ok();
    }

    Status WriteAt(std::uint64_t offset, const void* buffer, std::uint32_t bytes) override {
        if (Status checked = Check(offset, bytes); !checked) return checked;
        const auto* in = static_cast<const char*>(buffer);
        for (std::uint32_t done = 0; done < bytes;) {
            ssize_t n = ::pwrite(fd_, in + done, bytes - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            // A write that moves zero bytes is reported as EIO, so the loop cannot spin without
            // progress.
            if (n <= 0) return SystemError("write failed", n < 0 ? errno : EIO);
            done += static_cast<std::uint32_t>(n);
        }
        return Ok();
    }

  private:
    // Whole sectors inside the disk only: an image file must never grow, and a read past its end is a
    // failure as on a real drive, not a short read.
    Status Check(std::uint64_t offset, std::uint32_t bytes) const {
        // Both offset and length must be multiples of kSectorSize; a partial sector is refused
        // with EINVAL.
        if (offset % kSectorSize != 0 || bytes % kSectorSize != 0)
            return SystemError("transfer not of whole sectors", EINVAL);
        // Testing offset > size_ first keeps size_ - offset from wrapping, and it avoids computing
        // offset + bytes, which could overflow.
        if (offset > size_ || bytes > size_ - offset)
            return SystemError("sector beyond the end of the disk", ENXIO);
        // Every sector the transfer covers is checked. For example, an offset of 2 sectors and a
        // length of 3 sectors checks sectors 2, 3 and 4.
        for (std::uint64_t sector = offset / kSectorSize; sector < (offset + bytes) / kSectorSize; ++sector)
            if (location_.badSectors.count(sector)) return SystemError("bad sector", EIO);
        return Ok();
    }

    int fd_;
    std::uint64_t size_;
    DiskLocation location_;
    [[maybe_unused]] DiskShare share_;
};

int OpenFlags(DiskAccess access) {
    switch (access) {
        case DiskAccess::Read:
            return O_RDONLY;
        case DiskAccess::Write:
            return O_WRONLY;
        case DiskAccess::ReadWrite:
            return O_RDWR;
    }
    // Reached only for a value outside the enum, which is then opened read-only.
    return O_RDONLY;
}

}  // namespace

Result<std::unique_ptr<RawDisk>> OpenPhysicalDrive(std::string_view deviceName, DiskAccess access,
                                                   DiskShare share) {
    std::optional<int> number = DriveNumber(deviceName);
    if (!number) return SystemError("not a physical drive name: " + std::string(deviceName), ENOENT);
    Result<DiskLocation> location = MachineDisk(*number);
    if (!location) return location.error();
    // Existing devices only: never create an image that is missing.
    int fd = ::open(location->path.c_str(), OpenFlags(access) | O_CLOEXEC);
    if (fd < 0) return SystemError("cannot open " + location->path.string(), errno);
    struct stat st {};
    std::uint64_t size = 0;
    if (::fstat(fd, &st) != 0) {
        // errno is saved before close, which may overwrite it.
        int code = errno;
        ::close(fd);
        return SystemError("cannot examine " + location->path.string(), code);
    }
    // On Linux a block device's st_size does not give its capacity, so the size is asked of the
    // kernel with BLKGETSIZE64; for an image file, the file size is the disk size.
    if (S_ISBLK(st.st_mode)) {
        if (::ioctl(fd, BLKGETSIZE64, &size) != 0) {
            int code = errno;
            ::close(fd);
            return SystemError("cannot get the size of " + location->path.string(), code);
        }
    } else {
        size = static_cast<std::uint64_t>(st.st_size);
    }
    // From here on the FileDisk owns fd, and the DiskLocation moves into it along with its
    // bad-sector set.
    return std::unique_ptr<RawDisk>(std::make_unique<FileDisk>(fd, size, std::move(*location), share));
}

}  // namespace orla
