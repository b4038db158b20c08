/*
 * Answers drive-letter queries from the machine state, which LoadMachine returns afresh on each
 * call. FindDrive maps a root such as "e:\" to the drive under its upper-case letter. ReadyDrive
 * also demands a medium, for the queries that read a volume. Free space is a fixed size_mb less
 * the bytes found under the drive's host folder, or the host file system's own figures when no
 * size is set.
 */
#include "Drives.h"

#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>

namespace orla {

namespace fs = std::filesystem;

namespace {

const DriveInfo* FindDrive(const MachineState& machine, std::string_view root) {
    // Only the letter and the colon are checked: "C:", "c:\" and "C:x" all give drive C, while "C"
    // gives none.
    if (root.size() < 2 || root[1] != ':') return nullptr;
    auto it = machine.drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(root[0]))));
    return it == machine.drives.end() ? nullptr : &it->second;
}

Result<const DriveInfo*> ReadyDrive(const MachineState& machine, std::string_view root) {
    if (machine.kind == MachineKind::None) WarnNoMachine();
    const DriveInfo* drive = FindDrive(machine, root);
    if (!drive) return Error{"The system cannot find the drive specified: " + std::string(root), ENOENT};
    if (!drive->hasMedium) return Error{"The device is not ready: " + std::string(root), ENOMEDIUM};
    return drive;
}

std::uint64_t BytesStored(const fs::path& folder) {
    std::uint64_t total = 0;
    std::error_code ec;
    // The walk stops at the first error of the iterator and returns what it has counted so far.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // A link stores nothing itself: what it leads to is counted where it lies, or is not the machine's.
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) total += it->file_size(ec);
    }
    return total;
}

}  // namespace

DriveType GetDriveType(std::string_view root) {
    MachineState machine = LoadMachine();
    if (machine.kind == MachineKind::None) WarnNoMachine();
    const DriveInfo* drive = FindDrive(machine, root);
    return drive ? drive->type : DriveType::NoRootDir;
}

Result<VolumeInfo> GetVolumeInformation(std::string_view root) {
    MachineState machine = LoadMachine();
    auto drive = ReadyDrive(machine, root);
    if (!drive) return drive.error();
    return VolumeInfo{(*drive)->label, (*drive)->fileSystem};
}

Result<SpaceInfo> GetDiskFreeSpace(std::string_view root) {
    MachineState machine = LoadMachine();
    auto ready = ReadyDrive(machine, root);
    if (!ready) return ready.error();
    const DriveInfo& drive = **ready;
    if (drive.sizeMb) {
        // Example: size_mb 100 gives 100 << 20 = 104857600 bytes.
        const std::uint64_t total = static_cast<std::uint64_t>(*drive.sizeMb) << 20;
        const std::uint64_t used = BytesStored(drive.hostPath);
        // More bytes stored than the size allows gives 0 free, never a wrapped number.
        return SpaceInfo{total, used >= total ? 0 : total - used};
    }
    struct statvfs vfs {};
    if (::statvfs(drive.hostPath.c_str(), &vfs) != 0)
        return Error{"cannot read the size of " + std::string(root), errno};
    // f_bavail counts the blocks open to unprivileged users, so free leaves out reserved blocks.
    return SpaceInfo{static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize,
                     static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize};
}

std::string LogicalDrives() {
    std::string letters;
    // Drives without a medium are listed too.
    for (const auto& [letter, drive] : LoadMachine().drives) letters += letter;
    return letters;
}

}  // namespace orla
