// The basic drive information (/i), the Vopper information (/db) and the CG information (/cg).
#include <cstdio>

#include "RecordFields.h"
#include "Reports.h"

namespace sekto {

namespace {

// Names ROM modes 0 to 2 and calls any other value garbage. Each text ends in a newline because
// the caller prints it last, with no newline of its own.
const char* RomModeName(std::uint8_t mode) {
    switch (mode) {
        case 0:
            return "UNKNOWN (not set)\n";
        case 1:
            return "Brevik Legacy\n";
        case 2:
            return "AMI BIOS\n";
        default:
            return "a garbage value\n";
    }
}

}  // namespace

void PrintBasicInfo(UiaRecord& uia, std::uint64_t totalSectors, std::int64_t value) {
    // Only the low byte of the value is used. 0xFF (for example from -1 or 255) leaves the ROM
    // mode alone, and any other byte is written into the record before the report. With 2, the
    // last line reads "AMI BIOS".
    const auto mapping = static_cast<std::uint8_t>(value);
    if (mapping != 0xFF) {
        std::printf("Updating CHS mapping to type %d\n", mapping);
        uia[uia::kRomMode] = mapping;
    }
    std::printf("---------------------- BASIC INFO ----------------------------\n");
    std::printf("UIA is at LBA sector %d (decimal) or 0x%x (hex)\n", static_cast<int>(kUiaSector),
                static_cast<unsigned>(kUiaSector));
    std::printf("Current ROM CHS is %d/%d/%d --- Max LBA is 0x%llx (hex)\n", kRomCylinders, kRomHeads,
                kRomSectors, static_cast<unsigned long long>(totalSectors));
    std::printf("The UIA signature DWORD (%x) is %d bytes into the sector\n", Get32(uia, uia::kSignatureAt),
                static_cast<int>(uia::kSignatureAt));
    std::printf("The ROMMode byte (%x) is %d bytes into the sector\n", uia[uia::kRomMode],
                static_cast<int>(uia::kRomMode));
    std::printf("The original BIOS mapping of this drive is %s", RomModeName(uia[uia::kRomMode]));
}

void PrintVopperInfo(const UiaRecord& uia) {
    std::printf("Vopper info\n");
    const std::uint8_t mode = uia[uia::kRomMode];
    std::printf("ROMMode is %d - ", mode);
    // Unlike RomModeName, 0 is not named here: everything but 1 and 2 prints "Unknown value".
    std::printf("%s", mode == 1 ? "Brevik\n" : mode == 2 ? "AMI (255 heads)\n" : "Unknown value\n");
}

void PrintCgInfo(const UiaRecord& uia, const Uia53Record& uia53) {
    // The CG image bit comes from the more flags of the UIA; every other line below reads the
    // UIA53 record.
    std::printf("%s", (Get32(uia, uia::kMoreFlags) & more::kCgImage) ? "CG Image bit is set\n"
                                                                     : "CG Image bit is not set\n");
    std::printf("Total CG count is [%d]\n", Get16(uia53, uia53::kCgCount));
    // The current service and backup server are read by explicit offset and width, while the SAN
    // server and data path use their field descriptions directly.
    std::printf("Current CG service is [%s]\n",
                ReadText(uia53, uia53::kCgCurrent.offset, uia53::kCgCurrent.width).c_str());
    std::printf("For Current CG service, status is [%d]\n", Get16(uia53, uia53::kCgStatus));
    std::printf("CG backup server is [%s]\n",
                ReadText(uia53, uia53::kCgServer.offset, uia53::kCgServer.width).c_str());
    std::printf("CG SAN backup server is [%s]\n", ReadText(uia53, uia53::kSanServer).c_str());
    std::printf("CG DataPath is [%s]\n", ReadText(uia53, uia53::kDataPath).c_str());
}

}  // namespace sekto
