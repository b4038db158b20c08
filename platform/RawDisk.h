// Raw physical drives ("\\.\PHYSICALDRIVEn"): the machine's [disk.n] images, or the host's whole disks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Result.h"

namespace orla {

constexpr std::uint32_t kSectorSize = 512;

enum class DiskAccess { Read, Write, ReadWrite };
enum class DiskShare { None, Read, Write, ReadWrite };
enum class MediaType { Fixed, Removable };

struct DiskGeometry {
    std::uint64_t cylinders = 0;    // total size / (255 * 63 * 512), rounded down
    std::uint32_t tracksPerCylinder = 255;
    std::uint32_t sectorsPerTrack = 63;
    std::uint32_t bytesPerSector = kSectorSize;
    MediaType mediaType = MediaType::Fixed;
    std::uint64_t totalBytes = 0;   // the whole size of the image or device
};

class RawDisk {
public:
    virtual ~RawDisk() = default;
    virtual Result<DiskGeometry> Geometry() = 0;
    // Positioned transfer of whole sectors at a 64-bit byte offset; the error carries the system code.
    virtual Status ReadAt(std::uint64_t offset, void* buffer, std::uint32_t bytes) = 0;
    virtual Status WriteAt(std::uint64_t offset, const void* buffer, std::uint32_t bytes) = 0;
};

// Opens "\\.\PHYSICALDRIVEn" (case-insensitive). Fails as a missing device does when the machine has no
// such disk, or there is no machine.
Result<std::unique_ptr<RawDisk>> OpenPhysicalDrive(std::string_view deviceName, DiskAccess access,
                                                   DiskShare share);

// The host's device name of whole disk n ("sda"): the n-th of /sys/block in name order, loop, ram and zram
// devices left out.
Result<std::string> HostDiskName(int diskNumber);

// ATA IDENTIFY DEVICE data (256 words) of disk n: word 217 is the nominal rotation rate.
Result<std::array<std::uint16_t, 256>> ReadIdentifyData(int diskNumber);

}  // namespace orla
