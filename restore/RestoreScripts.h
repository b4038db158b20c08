// What the restore writes and runs: its script files byte for byte and its command lines.
#pragma once

#include <string>
#include <string_view>

namespace revald {

// Where the restore's disk flags come from (the disk detection at start): the system disk is disk 1
// instead of 0; it reports a non-rotating medium; the other disk exists with fixed media. Each 0 or 1.
struct DiskFlags {
    int isHddSwap = 0;
    int has1stSsd = 0;
    int has2ndHdd = 0;
    // A solid-state system disk beside a second disk: the second disk is cleaned and partitioned too.
    bool BothDisks() const { return has1stSsd == 1 && has2ndHdd == 1; }
    int OtherDisk() const { return 1 - isHddSwap; }
};

// Script files: the bytes as written, every line ended with CR LF.
constexpr const char* kDiskCleanPath = "X:\\DiskClean.sp";
constexpr const char* kUpCreationPath = "X:\\UpCreation.sp";
constexpr const char* kRmLetterSdvPath = "X:\\RmLetterSDV.sp";
constexpr const char* kSdvCreationPath = "X:\\SdvCreation.sp";
constexpr const char* kCopySdvDataPath = "X:\\CopySdvData.cmd";
constexpr const char* kPatchPath = "X:\\Pathch.cmd";

std::string DiskCleanScript(const DiskFlags& disks);
// sizeMb: the new system partition's size in megabytes.
std::string UpCreationScript(const DiskFlags& disks, long sizeMb);
// letter: the free drive letter taken at the start of the restore ("D:").
std::string RmLetterSdvScript(std::string_view letter);
std::string SdvCreationScript(std::string_view letter);
// The SDV flag file in the letter's root, and its bytes.
std::string SdvFlagPath(std::string_view letter);
std::string SdvFlagText();
std::string CopySdvDataScript(std::string_view mediaRoot, std::string_view letter);
// mediaMode: "SSRD", "UCRD" or "RP".
std::string PatchScript(std::string_view mediaMode);

// Command lines. The interpreter expands %SystemRoot% and %SystemDrive% when it runs them.
constexpr const char* kLoadBatteryDriver = "DRVLOAD %SystemRoot%\\inf\\battery.inf";
std::string CopyToolsCommand(std::string_view mediaRoot);
constexpr const char* kDetectSwapCommand = "CScript.exe";
constexpr const char* kDetectSwapParameters = "%SystemDrive%\\KOLA-TOOL\\MBRINST.VBS";
constexpr const char* kHddSwapFlag = "X:\\HD_SWAP.FLG";
constexpr const char* kUpSizeIni = "X:\\KOLA-TOOL\\UPSIZE.INI";
std::string UpSizeFilePath(std::string_view mediaRoot);
std::string CleanDisksCommand();
constexpr const char* kFreeLetterZCommand = "Diskpart /s %SystemDrive%\\KOLA-TOOL\\RmLetterZ.sp";
// DISKPART /S "<script>" for the system partition and the SDV scripts.
std::string QuotedDiskpartCommand(std::string_view script);
constexpr const char* kApplyImageCommand = "%SystemDrive%\\KOLA-TOOL\\Image.exe";
constexpr const char* kApplyImageParameters =
    "/restore \"Z:\\System Recovery\\Preload\\BASE.WIM\" Z:\\ Z:\\ /REF";
constexpr const char* kServiceFlagCommand = "ECHO STUIA > Z:\\SYSTEM.SAV\\UTIL\\STUIA.FLG";

// The WIM copy: the media's images into the new system partition.
std::string WimSourcePattern(std::string_view mediaRoot);
constexpr const char* kWimDestination = "Z:\\System Recovery\\Preload\\";

}  // namespace revald
