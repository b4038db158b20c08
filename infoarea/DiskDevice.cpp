/*
 * Opens a physical drive by number and wraps it with its sector count and media type. It reads and
 * writes whole sectors, returning 0 or an errno code. OpenDisk opens the drive the user chose, or
 * lets DetectDisk scan upward from the selection's current number. The scan stops at the first
 * fixed disk whose MBR marks an active partition, or at drive 3, or at the first drive that fails
 * to open.
 */
#include "DiskDevice.h"

#include <cerrno>
#include <cstdio>

#include "Numbers.h"
#include "UiaLayout.h"

namespace sekto {

namespace {

constexpr int kLastDetectedDrive = 3;
// The boot indicator bytes of the four MBR partition entries, each 16 bytes apart.
constexpr std::size_t kBootIndicators[] = {446, 462, 478, 494};
constexpr std::uint8_t kActive = 0x80;

// A failure that carries code 0 becomes EIO, so callers can test for a nonzero result.
int ErrorCode(const orla::Status& status) {
    if (status) return 0;
    return status.error().code ? status.error().code : EIO;
}

// A sector number whose byte offset would not fit in 64 bits cannot be on any disk.
bool OffsetFits(std::uint64_t first, std::uint32_t count) {
    // Rearranged so the check itself cannot overflow: it keeps (first + count) times kSectorBytes
    // within 64 bits.
    return first <= UINT64_MAX / kSectorBytes - count;
}

bool HasActivePartition(const Sector& mbr) {
    for (std::size_t at : kBootIndicators)
        if (mbr[at] == kActive) return true;
    return false;
}

}  // namespace

std::string DeviceName(int number) {
    // Numbers from 128 up lose 128, so 129 opens PHYSICALDRIVE1 and 0 opens PHYSICALDRIVE0.
    if (number >= 128) number -= 128;
    return "\\\\.\\PHYSICALDRIVE" + std::to_string(number);
}

// An unreadable number leaves the selection unchanged and returns false.
bool SelectDrive(DriveSelection& selection, std::string_view text) {
    const std::optional<int> number = DriveNumber(text);
    if (!number) return false;
    selection.number = *number;
    selection.chosen = true;
    std::printf("Setting drive to %d\n", selection.number);
    return true;
}

// The sector count is the product cylinders × tracks per cylinder × sectors per track.
DiskDevice::DiskDevice(std::unique_ptr<orla::RawDisk> disk, const orla::DiskGeometry& geometry)
    : disk_(std::move(disk)),
      totalSectors_(geometry.cylinders * geometry.tracksPerCylinder * geometry.sectorsPerTrack),
      mediaType_(geometry.mediaType) {}

int DiskDevice::ReadSectorsQuietly(std::uint64_t first, void* buffer, std::uint32_t count) {
    if (!disk_) return EBADF;
    if (!OffsetFits(first, count)) return EOVERFLOW;
    return ErrorCode(disk_->ReadAt(first * kSectorBytes, buffer, count * kSectorBytes));
}

int DiskDevice::ReadSectors(std::uint64_t first, void* buffer, std::uint32_t count) {
    int code = ReadSectorsQuietly(first, buffer, count);
    if (code != 0) std::printf("Failed to read file\n");
    return code;
}

int DiskDevice::WriteSectors(std::uint64_t first, const void* buffer, std::uint32_t count) {
    if (!disk_) return EBADF;
    if (!OffsetFits(first, count)) return EOVERFLOW;
    return ErrorCode(disk_->WriteAt(first * kSectorBytes, buffer, count * kSectorBytes));
}

std::optional<DiskDevice> OpenDevice(int number, orla::DiskAccess access, orla::DiskShare share) {
    auto disk = orla::OpenPhysicalDrive(DeviceName(number), access, share);
    if (!disk) return std::nullopt;
    auto geometry = (*disk)->Geometry();
    if (!geometry) return std::nullopt;
    return DiskDevice(std::move(*disk), *geometry);
}

std::optional<DiskDevice> DetectDisk(DriveSelection& selection) {
    // The loop advances selection.number itself, so afterwards the selection names the drive found
    // or the one that failed to open.
    for (int& number = selection.number;; ++number) {
        auto device = OpenDevice(number, orla::DiskAccess::ReadWrite, orla::DiskShare::ReadWrite);
        if (!device) {
            std::fprintf(stderr, "Unable to open drive %s\n", DeviceName(number).c_str());
            return std::nullopt;
        }
        // Drive 3 is returned whatever its type or MBR.
        if (number >= kLastDetectedDrive) return device;
        if (!device->IsFixed()) continue;
        Sector mbr{};
        if (device->ReadSectors(kMbrSector, mbr.data(), 1) != 0) {
            std::fprintf(stderr, "Unable to read MBR!\n");
            return std::nullopt;
        }
        if (HasActivePartition(mbr)) return device;
    }
}

std::optional<DiskDevice> OpenDisk(DriveSelection& selection) {
    // A chosen drive is opened with read-only sharing; the detection scan opens drives with
    // read-write sharing.
    if (selection.chosen)
        return OpenDevice(selection.number, orla::DiskAccess::ReadWrite, orla::DiskShare::Read);
    return DetectDisk(selection);
}

}  // namespace sekto
