// The open physical drive: choosing it (explicitly or by automatic detection) and whole-sector transfers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RawDisk.h"

namespace sekto {

// Which drive the run uses. The number reached by an automatic detection is where the next one starts.
struct DriveSelection {
    int number = 0;
    bool chosen = false;  // set explicitly by /hdd:
};

// "\\.\PHYSICALDRIVEn"; BIOS numbers from 128 on mean drives 0, 1, ...
std::string DeviceName(int number);

// /hdd: with the text after its colon: chooses that drive explicitly and says "Setting drive to %d". False,
// with nothing chosen or printed, when the text names no drive; the caller ends the run with the fatal
// error kInvalidDrive followed by the text.
bool SelectDrive(DriveSelection& selection, std::string_view text);
inline constexpr std::string_view kInvalidDrive = "Invalid drive number ";

class DiskDevice {
  public:
    DiskDevice(std::unique_ptr<orla::RawDisk> disk, const orla::DiskGeometry& geometry);

    // Both return 0 on success and the system error code otherwise. A failed read says
    // "Failed to read file" on standard output.
    int ReadSectors(std::uint64_t first, void* buffer, std::uint32_t count);
    int WriteSectors(std::uint64_t first, const void* buffer, std::uint32_t count);
    // The same transfers without that message, for callers that report failures themselves.
    int ReadSectorsQuietly(std::uint64_t first, void* buffer, std::uint32_t count);

    std::uint64_t TotalSectors() const { return totalSectors_; }
    bool IsFixed() const { return mediaType_ == orla::MediaType::Fixed; }
    void Close() { disk_.reset(); }

  private:
    std::unique_ptr<orla::RawDisk> disk_;
    std::uint64_t totalSectors_;
    orla::MediaType mediaType_;
};

// Opens one drive with the access and sharing given; no value when it cannot be opened or asked for its
// geometry.
std::optional<DiskDevice> OpenDevice(int number, orla::DiskAccess access, orla::DiskShare share);

// Automatic detection: the first of drives 0 to 2 (from the number reached so far) with fixed media and an
// active partition in its master boot record, else drive 3 whatever it holds. Failures are reported on
// the error stream.
std::optional<DiskDevice> DetectDisk(DriveSelection& selection);

// The drive of the run: the one chosen explicitly, opened for reading and writing, or the detected one.
std::optional<DiskDevice> OpenDisk(DriveSelection& selection);

}  // namespace sekto
