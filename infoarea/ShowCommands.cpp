// Commands that show or check values of the records.
#include <cstdio>
#include <string>
#include <variant>

#include "Banner.h"
#include "Commands.h"
#include "Halvar.h"
#include "Numbers.h"
#include "RecordFields.h"
#include "Reports.h"
#include "UiaStore.h"
#include "UiaXml.h"

namespace sekto {

namespace {

// The stored field is read back as signed, so 0xFFFFFFFF shows as -1.
std::int32_t DownloadStage(const UiaRecord& uia) {
    return static_cast<std::int32_t>(Get32(uia, uia::kDownloadStage));
}

// Result 0 when the more-flags bit is set, 1 when it is clear.
Ending CheckMoreFlag(Run& run, std::uint32_t bit, const char* set, const char* clear) {
    // Any set bit of the mask counts; for a one-bit mask, this is that bit.
    const bool isSet = Get32(run.uia, uia::kMoreFlags) & bit;
    std::printf("%s", isSet ? set : clear);
    // The exit code lets a script test the bit, while the UIA is still saved normally.
    run.result = isSet ? 0 : 1;
    return Ending::Save;
}

}  // namespace

Ending ShowDownloadStage(Run& run, const Call&) {
    // Quiet output is the bare number.
    std::printf(run.quiet ? "%d\n" : "down load stage is %d\n", DownloadStage(run.uia));
    return Ending::Save;
}

Ending CheckDownloadStage(Run& run, const Call& call) {
    // The value wraps to 32 bits before comparing. A value with no digits reads as 0 and so
    // matches stage 0. Only the printed text reports the outcome; the exit code is not changed.
    const bool match = static_cast<std::int32_t>(Number(call.value)) == DownloadStage(run.uia);
    std::printf("%s", match ? "perfect match\n" : "Do not match\n");
    return Ending::Save;
}

Ending ShowDashServer(Run& run, const Call&) {
    auto halvar = HalvarSource(run.uia);
    // HalvarSource gives either four address bytes or a text, and the variant picks the format.
    // %3d pads each part, so 10,0,0,1 prints as " 10.  0.  0.  1".
    if (const auto* address = std::get_if<HalvarAddress>(&halvar))
        std::printf(run.quiet ? "%3d.%3d.%3d.%3d\n" : "HALVAR Source\t[%3d.%3d.%3d.%3d]\n", (*address)[0],
                    (*address)[1], (*address)[2], (*address)[3]);
    else
        std::printf(run.quiet ? "%s\n" : "HALVAR Source\t[%s]\n", std::get<std::string>(halvar).c_str());
    return Ending::Save;
}

Ending CheckPiaBit(Run& run, const Call&) {
    return CheckMoreFlag(run, more::kPiaMode, "PIA bit is set", "PIA bit is not set");
}

Ending CheckPostDiagRaidBit(Run& run, const Call&) {
    return CheckMoreFlag(run, more::kPostDiagRaid, "POST DIAG RAID (PDR) bit is set",
                         "POST DIAG RAID (PDR) bit is not set");
}

Ending PrintReport(Run& run, const Call&) {
    PrintUiaReport(run.uia, ReadUia53(run.disk));
    return Ending::Save;
}

Ending BasicInfo(Run& run, const Call& call) {
    // "/i" alone, or no number after its third character: the ROM mode stays.
    const std::int64_t value = call.arg.size() > 2 ? Hex(After(call.arg, 3)).value_or(-1) : -1;
    PrintBasicInfo(run.uia, run.disk.TotalSectors(), value);
    return Ending::Save;
}

Ending ChooseDrive(Run& run, const Call& call) {
    // An invalid drive ends the run through Fatal, so nothing is saved.
    if (!SelectDrive(run.drive, call.value))
        return Fatal(run, std::string(kInvalidDrive) + std::string(call.value));
    return Ending::Save;
}

Ending ShowMacAddress(Run& run, const Call&) {
    std::string digits;
    char pair[3];
    for (std::size_t i = 0; i < uia::kMacBytes; ++i) {
        // Each byte becomes two uppercase hex digits; pair has room for both and the terminator. A
        // blank is added after the last pair.
        std::snprintf(pair, sizeof pair, "%02X", run.uia[uia::kMacAddress + i]);
        digits += pair;
    }
    digits += ' ';
    std::printf(run.quiet ? "%s\n" : "MAC=%s\n", digits.c_str());
    return Ending::Save;
}

Ending ShowSerialNumber(Run& run, const Call&) {
    std::printf(run.quiet ? "%s\n" : "Serial number is %s\n", ReadText(run.uia, uia::kSerialNumber).c_str());
    return Ending::Save;
}

Ending CheckErrorCode(Run& run, const Call& call) {
    const std::int64_t wanted = Number(After(call.arg, 5));
    const std::uint16_t code = Get16(run.uia, uia::kErrorCode);
    // A wanted value of 0 matches any nonzero code. Any other value must equal the code after
    // truncation to 16 bits, so 65537 matches code 1.
    const bool hit = wanted == 0 ? code != 0 : code == static_cast<std::uint16_t>(wanted);
    if (!hit) return Ending::Save;
    // Quiet mode prints the bare code only in the any-code case.
    std::printf(run.quiet && wanted == 0 ? "%d\n" : "Error code %d set in UIA!\n", code);
    run.result = 1;
    // A hit sets exit code 1 and saves without stamping the signature; a miss keeps the result and
    // saves normally.
    return Ending::SaveAsRead;
}

Ending ListFlags(Run& run, const Call&) {
    PrintFlagList(run.uia);
    return Ending::Save;
}

Ending ListFlagsVerbose(Run& run, const Call&) {
    PrintVerboseFlagList(run.uia);
    return Ending::Save;
}

Ending CgInfo(Run& run, const Call&) {
    PrintCgInfo(run.uia, ReadUia53(run.disk));
    return Ending::Save;
}

Ending ShowBackupImage(Run& run, const Call&) {
    const std::uint32_t start = Get32(run.uia, uia::kQuorleStart);
    const std::uint32_t end = Get32(run.uia, uia::kQuorleEnd);
    // A zero in either sector field counts as no image.
    if (start == 0 || end == 0)
        std::printf("Backup image not found.\n");
    else
        std::printf("Backup Image found\nStarting at sector %u and Ending at sector %u \n", start, end);
    return Ending::Save;
}

Ending ShowVersion(Run&, const Call&) {
    std::printf("Tool used to dump UIA information to the screen.\n");
    PrintBanner();
    return Ending::Save;
}

Ending VopperInfo(Run& run, const Call& call) {
    PrintVopperInfo(run.uia);
    // Only an argument with a colon at index 3 sets the mode. The mode is printed first, so the
    // output shows the value before the change. Only the low byte is stored: 300 becomes 44.
    if (call.arg.size() > 3 && call.arg[3] == ':') {
        const auto mode = static_cast<int>(Number(After(call.arg, 4)));
        std::printf("Setting mode to %d\n", mode);
        run.uia[uia::kRomMode] = static_cast<std::uint8_t>(mode);
    }
    return Ending::Save;
}

Ending WriteXml(Run& run, const Call&) {
    // A failure is only printed; the run still ends with Save and keeps its exit code.
    if (!WriteUiaXml(run.uia, ReadUia53(run.disk))) std::printf("Error creating uia.xml file\n");
    return Ending::Save;
}

}  // namespace sekto
