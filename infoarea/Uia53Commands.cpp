// Commands on the UIA53 record (sector 53): each reads it first and writes it back when it may change it.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "Numbers.h"
#include "RecordFields.h"
#include "UiaStore.h"

namespace sekto {

namespace {

// Shows a text field, or only its value when the run is quiet.
void Show(const Run& run, const char* format, const std::string& value) {
    std::printf(run.quiet ? "%s\n" : format, value.c_str());
}

const char* MediaTypeFormat(std::uint8_t type) {
    switch (type) {
        case 0:
            return "Carvo Media Type is set to %d, (Local HD Storage)\n";
        case 1:
            return "Carvo Media Type is set to %d, (External USB HD Storage)\n";
        case 2:
            return "Carvo Media Type is set to %d, (Network Storage)\n";
        default:
            return "Carvo Media Type is set to %d, (Unknown Storage)\n";
    }
}

}  // namespace

Ending SetDataPath(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    std::printf("setting CG datapath\n");
    StoreText(uia53, uia53::kDataPath, call.value);
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending AssetTag2(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    // At most 36 bytes, up to and never into the media type at 351; shown, as every text, up to its first
    // zero byte.
    if (call.arg.size() > 3) StoreText(uia53, uia53::kAssetTag2, After(call.arg, 4));
    Show(run, "Asset tag2 is [%s]\n", ReadText(uia53, uia53::kAssetTag2));
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending AssetTag(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    uia53[uia53::kAssetTagEnd] = 0;
    if (call.arg.size() > 2) StoreText(uia53, uia53::kAssetTag, After(call.arg, 3));
    Show(run, "Asset tag is [%s]\n", ReadText(uia53, uia53::kAssetTag));
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending SanServer(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    uia53[uia53::kSanServerEnd] = 0;
    if (StartsWithNoCase(call.arg, "/sanip:")) {
        std::printf("setting SANServer IP\n");
        StoreText(uia53, uia53::kSanServer, After(call.arg, 7));
    }
    Show(run, "SAN DATA server IP is set to [%s]\n", ReadText(uia53, uia53::kSanServer));
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending MediaType(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    if (StartsWithNoCase(call.arg, "/bmt:")) {
        std::printf("setting Carvo Media Type\n");
        uia53[uia53::kMediaType] = static_cast<std::uint8_t>(Digits(After(call.arg, 5)));
    }
    const std::uint8_t type = uia53[uia53::kMediaType];
    std::printf(MediaTypeFormat(type), type);
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending SetCgCurrent(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    std::printf("setting CGCurrent\n");
    StoreText(uia53, uia53::kCgCurrent, call.value);
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending CleanCg(Run& run, const Call&) {
    Uia53Record uia53 = ReadUia53(run.disk);
    Zero(uia53, uia53::kCgCurrent.offset, uia53::kCgCurrent.width);
    Zero(uia53, uia53::kCgCount, 2);
    Zero(uia53, uia53::kCgServer.offset, uia53::kCgServer.width);
    Zero(uia53, uia53::kSanServer.offset, uia53::kSanServer.width);
    Zero(uia53, uia53::kCgStatus, 2);
    std::printf("CG data purged successfully\n");
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending CgServer(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    uia53[uia53::kCgServerEnd] = 0;
    if (StartsWithNoCase(call.arg, "/cgip:")) {
        std::printf("setting CGServer\n");
        StoreText(uia53, uia53::kCgServer, After(call.arg, 6));
    }
    Show(run, "CG backup server IP is set to %s\n", ReadText(uia53, uia53::kCgServer));
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending SetCgStatus(Run& run, const Call& call) {
    Uia53Record uia53 = ReadUia53(run.disk);
    Set16(uia53, uia53::kCgStatus, static_cast<std::uint16_t>(Digits(call.value)));
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending SetCgPostProcessing(Run& run, const Call&) {
    constexpr std::uint32_t kDownloadStage = 555;
    constexpr std::size_t kErrorMessageCleared = 120;
    Uia53Record uia53 = ReadUia53(run.disk);
    Set32(run.uia, uia::kMoreFlags, Get32(run.uia, uia::kMoreFlags) | more::kFakeCgImage | more::kCgImage);
    Set32(run.uia, uia::kDownloadStage, kDownloadStage);
    Set16(run.uia, uia::kErrorCode, 0);
    Zero(run.uia, uia::kErrorMessage.offset, kErrorMessageCleared);
    Zero(uia53, uia53::kCgCount, 2);
    Zero(uia53, uia53::kCgStatus, 2);
    Zero(uia53, uia53::kCgCurrent.offset, uia53::kCgCurrent.width);
    std::printf("ImageX PostProcessing to CG and logout conditions are set\n");
    StoreUia53(run, uia53);
    return Ending::Save;
}

Ending ShowDolvicSwitches(Run& run, const Call&) {
    const Uia53Record uia53 = ReadUia53(run.disk);
    std::printf("Dolvic switches for last download are:\t[%s]\n",
                ReadText(uia53, uia53::kDolvicSwitches).c_str());
    return Ending::Save;
}

}  // namespace sekto
