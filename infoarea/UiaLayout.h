// Layout of the information area: first-track sectors and the fields of the UIA and UIA53 records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sekto {

constexpr std::uint32_t kSectorBytes = 512;
constexpr std::uint32_t kSectorsPerTrack = 63;  // fixed, whatever the drive reports

// Sectors of the first track.
constexpr std::uint64_t kMbrSector = 0;
constexpr std::uint64_t kSnpMbrSector = 1;
constexpr std::uint64_t kCustomerMbrSector = 2;
constexpr std::uint64_t kDiagMbrSector = 3;
constexpr std::uint64_t kUiaSector = kSectorsPerTrack - 1;
constexpr std::uint64_t kExtendedUiaSector = kSectorsPerTrack - 2;
constexpr std::uint64_t kUia53Sector = kSectorsPerTrack - 10;

// The geometry the program uses for its own arithmetic and reports as the "ROM" geometry.
constexpr int kRomCylinders = 1024;
constexpr int kRomHeads = 255;
constexpr int kRomSectors = 63;

constexpr std::size_t kUiaBytes = 1024;
constexpr std::size_t kUia53Bytes = 512;
using UiaRecord = std::array<std::uint8_t, kUiaBytes>;      // bytes 0-511 sector 62, 512-1023 sector 61
using Uia53Record = std::array<std::uint8_t, kUia53Bytes>;  // sector 53
using Sector = std::array<std::uint8_t, kSectorBytes>;

constexpr std::uint32_t kSignature = 0x55FF55FF;

// A text field: single-byte characters, zero-terminated when shorter than its width.
struct TextField {
    std::size_t offset;
    std::size_t width;
};

namespace uia {
constexpr TextField kSerialNumber{0, 12};
constexpr std::size_t kSignatureAt = 13;
constexpr std::size_t kPartitionSize = 17;  // 16-bit
constexpr TextField kProductionOrder{19, 18};
constexpr std::size_t kClientRevision = 38;  // float
constexpr std::size_t kSdvRevision = 42;     // float
constexpr std::size_t kDownloadStage = 46;   // 32-bit signed
constexpr std::size_t kMacAddress = 52;      // 6 bytes
constexpr std::size_t kMacBytes = 6;
constexpr std::size_t kMoreFlags = 58;  // 32-bit
constexpr std::size_t kRomMode = 63;    // byte
constexpr TextField kIcsSlot{64, 2};
constexpr TextField kIcsSerial{66, 6};
constexpr TextField kIcsFirmware{72, 12};
constexpr std::size_t kQuorleStart = 84;      // 32-bit
constexpr std::size_t kQuorleState = 99;      // byte
constexpr std::size_t kQuorleEnd = 103;       // 32-bit
constexpr std::size_t kExpproCounter = 108;   // byte
constexpr std::size_t kSlamCounter = 109;     // byte
constexpr TextField kProductNumber{110, 12};  // and a terminator
constexpr std::size_t kRestoreCounter = 142;  // byte
constexpr std::size_t kOskinArea = 143;       // 32-bit
constexpr TextField kDownloadHost{147, 12};
constexpr std::size_t kDashFlags = 162;  // 16-bit
constexpr TextField kSku{170, 10};
constexpr TextField kSkuRevision{181, 26};
constexpr TextField kHalvarServer{208, 8};
constexpr std::size_t kHalvarAddress = 211;  // 4 bytes when the server field begins with "IP"
constexpr std::size_t kDownloadStart = 217;  // time
constexpr std::size_t kDownloadEnd = 221;    // time
constexpr std::size_t kUuid = 225;           // 16 bytes
constexpr std::size_t kUuidBytes = 16;
constexpr std::size_t kCopyStart = 241;  // time
constexpr std::size_t kCopyEnd = 245;    // time
constexpr std::size_t kBomSize = 257;    // 32-bit
constexpr TextField kToolCode{265, 3};
constexpr std::size_t kToolRevision = 269;    // float
constexpr std::size_t kErrorCode = 273;       // 16-bit
constexpr TextField kErrorMessage{275, 236};  // byte 511 stays 0
constexpr TextField kLongHalvar{541, 20};
constexpr TextField kPostProcessing{561, 63};  // and a terminator
}  // namespace uia

namespace uia53 {
constexpr std::size_t kSignatureAt = 0;
constexpr TextField kAssetTag{4, 36};
constexpr std::size_t kAssetTagEnd = 40;
constexpr TextField kImageName{101, 15};
constexpr TextField kGhostTool{117, 2};
constexpr TextField kGhostToolRevision{120, 6};
constexpr TextField kDealId{127, 6};
constexpr TextField kCustomerName{134, 15};
constexpr TextField kBatchName{150, 9};
constexpr TextField kCgCurrent{160, 9};
constexpr std::size_t kCgCount = 170;  // 16-bit
constexpr TextField kCgServer{172, 15};
constexpr std::size_t kCgServerEnd = 187;
constexpr TextField kDataPath{188, 28};
constexpr TextField kSanServer{217, 15};
constexpr std::size_t kSanServerEnd = 232;
constexpr std::size_t kCgStatus = 233;  // 16-bit
constexpr TextField kDolvicSwitches{235, 80};
constexpr TextField kAssetTag2{315, 36};  // runs up to the media type, never into it
constexpr std::size_t kMediaType = 351;   // byte
}  // namespace uia53

namespace dash {
constexpr std::uint16_t kRebootMode3 = 0x0400;
constexpr std::uint16_t kRebootMode2 = 0x0800;
constexpr std::uint16_t kRebootMode1 = 0x1000;
}  // namespace dash

namespace more {
constexpr std::uint32_t kPiaMode = 0x00000020;
constexpr std::uint32_t kCgImage = 0x00000080;
constexpr std::uint32_t kPostDiagRaid = 0x00000100;
constexpr std::uint32_t kFakeCgImage = 0x00004000;
constexpr std::uint32_t kSingleLinux = 0x00008000;
}  // namespace more

}  // namespace sekto
