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

// Reads the UIA53 record, lets the command change it and writes it back.
template <typename Change>
Ending ChangeUia53(Run& run, Change change) {
    Uia53Record uia53 = ReadUia53(run.disk);
    change(uia53);
    StoreUia53(run, uia53);
    return Ending::Save;
}

// A text field set to the command's value after the message saying so.
Ending SetUia53Text(Run& run, const Call& call, TextField field, const char* message) {
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        std::printf("%s", message);
        StoreText(uia53, field, call.value);
    });
}

// A server address: its terminator is set; with a colon after the command the address is set too; it is
// shown either way.
struct ServerSetting {
    TextField field;
    std::size_t terminator;
    std::string_view command;  // with its colon
    const char* setting;
    const char* shown;
};

Ending SetServer(Run& run, const Call& call, const ServerSetting& server) {
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        uia53[server.terminator] = 0;
        if (StartsWithNoCase(call.arg, server.command)) {
            std::printf("%s", server.setting);
            StoreText(uia53, server.field, After(call.arg, server.command.size()));
        }
        Show(run, server.shown, ReadText(uia53, server.field));
    });
}

}  // namespace

Ending SetDataPath(Run& run, const Call& call) {
    return SetUia53Text(run, call, uia53::kDataPath, "setting CG datapath\n");
}

Ending AssetTag2(Run& run, const Call& call) {
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        // At most 36 bytes, up to and never into the media type at 351; shown with at most 36 characters, so
        // a full tag never shows the media type byte as part of it.
        if (call.arg.size() > 3) StoreText(uia53, uia53::kAssetTag2, After(call.arg, 4));
        Show(run, "Asset tag2 is [%s]\n", ReadText(uia53, uia53::kAssetTag2.offset, uia53::kAssetTag2.width));
    });
}

Ending AssetTag(Run& run, const Call& call) {
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        uia53[uia53::kAssetTagEnd] = 0;
        if (call.arg.size() > 2) StoreText(uia53, uia53::kAssetTag, After(call.arg, 3));
        Show(run, "Asset tag is [%s]\n", ReadText(uia53, uia53::kAssetTag));
    });
}

Ending SanServer(Run& run, const Call& call) {
    return SetServer(run, call,
                     {uia53::kSanServer, uia53::kSanServerEnd, "/sanip:", "setting SANServer IP\n",
                      "SAN DATA server IP is set to [%s]\n"});
}

Ending MediaType(Run& run, const Call& call) {
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        if (StartsWithNoCase(call.arg, "/bmt:")) {
            std::printf("setting Carvo Media Type\n");
            uia53[uia53::kMediaType] = static_cast<std::uint8_t>(Digits(After(call.arg, 5)));
        }
        const std::uint8_t type = uia53[uia53::kMediaType];
        std::printf(MediaTypeFormat(type), type);
    });
}

Ending SetCgCurrent(Run& run, const Call& call) {
    return SetUia53Text(run, call, uia53::kCgCurrent, "setting CGCurrent\n");
}

Ending CleanCg(Run& run, const Call&) {
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        Zero(uia53, uia53::kCgCurrent.offset, uia53::kCgCurrent.width);
        Zero(uia53, uia53::kCgCount, 2);
        Zero(uia53, uia53::kCgServer.offset, uia53::kCgServer.width);
        Zero(uia53, uia53::kSanServer.offset, uia53::kSanServer.width);
        Zero(uia53, uia53::kCgStatus, 2);
        std::printf("CG data purged successfully\n");
    });
}

Ending CgServer(Run& run, const Call& call) {
    return SetServer(run, call,
                     {uia53::kCgServer, uia53::kCgServerEnd, "/cgip:", "setting CGServer\n",
                      "CG backup server IP is set to %s\n"});
}

Ending SetCgStatus(Run& run, const Call& call) {
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        Set16(uia53, uia53::kCgStatus, static_cast<std::uint16_t>(Digits(call.value)));
    });
}

Ending SetCgPostProcessing(Run& run, const Call&) {
    constexpr std::uint32_t kDownloadStage = 555;
    constexpr std::size_t kErrorMessageCleared = 120;
    return ChangeUia53(run, [&](Uia53Record& uia53) {
        Set32(run.uia, uia::kMoreFlags,
              Get32(run.uia, uia::kMoreFlags) | more::kFakeCgImage | more::kCgImage);
        Set32(run.uia, uia::kDownloadStage, kDownloadStage);
        Set16(run.uia, uia::kErrorCode, 0);
        Zero(run.uia, uia::kErrorMessage.offset, kErrorMessageCleared);
        Zero(uia53, uia53::kCgCount, 2);
        Zero(uia53, uia53::kCgStatus, 2);
        Zero(uia53, uia53::kCgCurrent.offset, uia53::kCgCurrent.width);
        std::printf("ImageX PostProcessing to CG and logout conditions are set\n");
    });
}

Ending ShowDolvicSwitches(Run& run, const Call&) {
    const Uia53Record uia53 = ReadUia53(run.disk);
    std::printf("Dolvic switches for last download are:\t[%s]\n",
                ReadText(uia53, uia53::kDolvicSwitches).c_str());
    return Ending::Save;
}

}  // namespace sekto
