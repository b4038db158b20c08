/*
 * Copies one numbered sector of the selected drive to another sector, outside the UIA load and
 * save. CopySector parses both numbers and calls TransferSector twice, once to read and once to
 * write. Each call repeats detection and opens the device for that one access. Every failure
 * prints a reason on stderr and then a line on stdout naming the sector.
 */
#include "SectorCopy.h"

#include <cstdio>

#include "Numbers.h"
#include "UiaLayout.h"
#include "platform/SystemInfo.h"

namespace sekto {

namespace {

constexpr int kNtPlatform = 2;

// One sector read from (or written to) the detected drive, opened anew for that access alone.
bool TransferSector(DriveSelection& drive, orla::DiskAccess access, std::uint64_t number, Sector& sector) {
    // Any platform id other than kNtPlatform fails before the disk is touched.
    if (orla::GetOsVersion().platformId != kNtPlatform) {
        std::fprintf(stderr, "No win9x support.\n");
        return false;
    }
    std::optional<DiskDevice> detected = DetectDisk(drive);
    // Detection only confirms that the drive exists. Its handle is closed, and the drive is
    // reopened with the share mode that matches the access.
    if (detected) detected->Close();
    const bool reading = access == orla::DiskAccess::Read;
    std::optional<DiskDevice> disk =
        detected ? OpenDevice(drive.number, access, reading ? orla::DiskShare::Read : orla::DiskShare::Write)
                 : std::nullopt;
    if (!disk) {
        std::fprintf(stderr, "Error getting drive geometry.\n");
        return false;
    }
    // The read uses the quiet variant, so the only report is this function's own message.
    if (reading ? disk->ReadSectorsQuietly(number, sector.data(), 1) != 0
                : disk->WriteSectors(number, sector.data(), 1) != 0) {
        std::fprintf(stderr, reading ? "Error reading sector.\n" : "Error writing sector.\n");
        return false;
    }
    return true;
}

}  // namespace

bool CopySector(DriveSelection& drive, std::string_view readArg, std::string_view writeArg) {
    // The number starts after the first colon: "/read:12" gives 12.
    const long long source = Number(After(readArg, readArg.find(':') + 1));
    const long long target = Number(After(writeArg, writeArg.find(':') + 1));
    // A number above 2^63-1 wraps negative in Number and is rejected here along with "-3".
    if (source < 0 || target < 0) {
        std::printf("Invalid Source or Target Sector");
        return false;
    }
    Sector sector{};
    if (!TransferSector(drive, orla::DiskAccess::Read, static_cast<std::uint64_t>(source), sector)) {
        std::printf("read failed for Source Sector %lld\n", source);
        return false;
    }
    if (!TransferSector(drive, orla::DiskAccess::Write, static_cast<std::uint64_t>(target), sector)) {
        std::printf("write failed for Target Sector %lld\n", target);
        return false;
    }
    return true;
}

}  // namespace sekto
