/*
 * Builds the flag files that a finished restore leaves on Z: and writes each one, making its
 * folder first. The list depends on the media mode, the window's mode number and the product
 * language.
 */
#include "RestoreFlags.h"

#include "platform/Files.h"

namespace revald {

// A mode other than 5100, 5101 or 5102 adds no mode flag. The language flag always comes last and
// has empty content; for example, code "EN" gives SSRD_EN.FLG.
std::vector<FlagFile> RestoredSystemFlags(std::string_view mediaMode, int mode,
                                          std::string_view languageCode) {
    std::vector<FlagFile> flags;
    if (mediaMode == "SSRD") flags.push_back({"Z:\\SYSTEM.SAV\\UTIL\\SSRD.FLG", "SSRD"});
    switch (mode) {
        case 5100:
            flags.push_back({"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG", "SSRD_USER"});
            break;
        case 5101:
            flags.push_back({"Z:\\SYSTEM.SAV\\Flags\\SSRD_FACT.FLG", "SSRD_FACT"});
            break;
        case 5102:
            flags.push_back({"Z:\\SYSTEM.SAV\\Flags\\SSRD_SERV.FLG", "SSRD_SERV"});
            break;
    }
    flags.push_back({"Z:\\System.sav\\Flags\\SSRD_" + std::string(languageCode) + ".FLG", ""});
    return flags;
}

FlagFile SolidStateFlag() { return {"Z:\\SYSTEM.SAV\\Util\\SSD.FLG", "SSD+HDD"}; }

orla::Status WriteFlag(const FlagFile& flag) {
    // The factory image brings its SYSTEM.SAV folders; an image without them still gets the flag.
    orla::CreateFolderTree(flag.path.substr(0, flag.path.rfind('\\')));
    return orla::WriteWholeFile(flag.path, flag.content, true);
}

}  // namespace revald
