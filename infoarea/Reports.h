// What Sekto32 prints: the UIA report, flag listings, drive, Vopper and CG information.
#pragma once

#include <cstdint>

#include "UiaLayout.h"

namespace sekto {

const char* DownloadStageName(std::int32_t stage);

// The whole record (a run without arguments, or /p).
void PrintUiaReport(const UiaRecord& uia, const Uia53Record& uia53);

// /fls: the set dash flags and the set low 16 more flags.
void PrintFlagList(const UiaRecord& uia);
// /flv: every dash flag, set or not.
void PrintVerboseFlagList(const UiaRecord& uia);

// /i: value -1 (or a low byte of FF) leaves the ROM mode; any other low byte becomes the new ROM mode.
void PrintBasicInfo(UiaRecord& uia, std::uint64_t totalSectors, std::int64_t value);
// /db: the ROM mode as loaded.
void PrintVopperInfo(const UiaRecord& uia);
// /cg
void PrintCgInfo(const UiaRecord& uia, const Uia53Record& uia53);

}  // namespace sekto
