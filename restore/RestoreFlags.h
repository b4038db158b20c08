// The flag files the end of a restore leaves in the restored system, as text without a line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace revald {

struct FlagFile {
    std::string path;
    std::string content;
};

// In order: SSRD.FLG for SSRD media, the flag of the window's mode (5100 user, 5101 factory, 5102
// service), the empty flag of the product language code.
std::vector<FlagFile> RestoredSystemFlags(std::string_view mediaMode, int mode,
                                          std::string_view languageCode);

// Left when the system disk is a solid-state disk, after the boot sector is back.
FlagFile SolidStateFlag();

// Writes the flag, making its folder when the restored system lacks it.
orla::Status WriteFlag(const FlagFile& flag);

}  // namespace revald
