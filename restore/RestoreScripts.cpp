/*
 * Builds the restore's diskpart scripts, its command files and its command lines as strings, from
 * the disk flags, a drive letter and the media root. Each script is joined from ScriptLines lists,
 * so an optional block for the second disk is appended before the closing EXIT. The functions keep
 * no state and can be called in any order.
 */
#include "RestoreScripts.h"

#include "wizardlib/TextLines.h"

namespace revald {

namespace {

// The disk flags are 0 or 1, so isHddSwap also serves as the system disk's number: SelectDisk(1)
// gives "SELECT DISK 1".
std::string SelectDisk(int disk) { return "SELECT DISK " + std::to_string(disk); }

}  // namespace

std::string DiskCleanScript(const DiskFlags& disks) {
    // With isHddSwap 1 and both other flags 1, the script is SELECT DISK 1, CLEAN, SELECT DISK 0,
    // CLEAN, EXIT. With either of those flags 0, only the system disk is cleaned.
    std::string script = ScriptLines({SelectDisk(disks.isHddSwap), "CLEAN"});
    if (disks.BothDisks()) script += ScriptLines({SelectDisk(disks.OtherDisk()), "CLEAN"});
    return script + ScriptLines({"EXIT"});
}

std::string UpCreationScript(const DiskFlags& disks, long sizeMb) {
    std::string script =
        ScriptLines({SelectDisk(disks.isHddSwap), "CREATE PARTITION PRIMARY SIZE=" + std::to_string(sizeMb),
               "FORMAT FS=NTFS QUICK OVERRIDE", "ASSIGN LETTER=Z", "SELECT PARTITION 1", "ACTIVE"});
    // The second disk's partition has no SIZE, so it spans the disk. Its ASSIGN names no letter,
    // so diskpart picks the next free one.
    if (disks.BothDisks())
        script += ScriptLines({SelectDisk(disks.OtherDisk()), "CREATE PARTITION PRIMARY",
                         "FORMAT FS=NTFS QUICK OVERRIDE", "ASSIGN"});
    return script + ScriptLines({"EXIT"});
}

// Both SDV scripts name disk 0, whichever disk the system disk is.
std::string RmLetterSdvScript(std::string_view letter) {
    return ScriptLines({"SELECT DISK 0", "SELECT VOLUME=" + std::string(letter), "ASSIGN", "EXIT"});
}

std::string SdvCreationScript(std::string_view letter) {
    const std::string l(letter);
    return ScriptLines({"SELECT DISK 0", "CREATE PARTITION PRIMARY SIZE==400",
                  "FORMAT FS=FAT32 LABEL=\"SDV\" QUICK", "ASSIGN LETTER=" + l, "SELECT VOLUME=" + l, "ACTIVE",
                  "EXIT"});
}

// The letter carries its colon: "D:" gives "D:\SDV.FLG".
std::string SdvFlagPath(std::string_view letter) { return std::string(letter) + "\\SDV.FLG"; }

std::string SdvFlagText() { return ScriptLines({"SDV partition"}); }

std::string CopySdvDataScript(std::string_view mediaRoot, std::string_view letter) {
    const std::string m(mediaRoot), l(letter);
    return ScriptLines({"XCOPY /S/E/Y/I/R " + m + "\\BOOT " + l + "\\BOOT\\",
                  "XCOPY /S/E/Y/I/R " + m + "\\EFI " + l + "\\EFI\\",
                  "XCOPY /S/E/Y/I/R " + m + "\\SOURCES " + l + "\\SOURCES",
                  "XCOPY /Y/I/R " + m + "\\bootmgr " + l + "\\",
                  "XCOPY /S/E/Y/I/R X:\\Kola-TOOL " + l + "\\TOOL"});
}

std::string PatchScript(std::string_view mediaMode) {
    std::string script = ScriptLines({"XCOPY /Y/I/R %SystemDrive%\\KOLA-TOOL\\RunTK2.cmd Z:\\SYSTEM.SAV\\bbv\\ "});
    // The comparison is exact and case-sensitive. SSRD gets only the RunTK2 copy. Every other mode
    // also gets MRKORLACD.vbs, the Runthese entry in PININST.INI and the two flag files.
    if (mediaMode == "SSRD") return script;
    return script +
           ScriptLines({"XCOPY /Y/I/R %SystemDrive%\\KOLA-TOOL\\MRKORLACD.vbs Z:\\SYSTEM.SAV\\UTIL\\ ",
                  "%SystemDrive%\\KOLA-TOOL\\RWINI.VBS write \"Z:\\SYSTEM.SAV\\UTIL\\PININST.INI\" Runthese "
                  "\"CScript C:\\SYSTEM.SAV\\UTIL\\MRKORLACD.VBS|DIS_W64FR\" none ",
                  "ECHO RP > Z:\\SYSTEM.SAV\\UTIL\\RP.FLG ",
                  "ECHO DISABLE RP > Z:\\SYSTEM.SAV\\Flags\\RImage.flg "});
}

std::string CopyToolsCommand(std::string_view mediaRoot) {
    // CopyToolsCommand("E:") gives XCOPY /S/E/Y/I/R E:\TOOL %SystemDrive%\KOLA-TOOL. The
    // interpreter expands %SystemDrive% when it runs the line.
    return "XCOPY /S/E/Y/I/R " + std::string(mediaRoot) + "\\TOOL %SystemDrive%\\KOLA-TOOL";
}

std::string UpSizeFilePath(std::string_view mediaRoot) {
    return std::string(mediaRoot) + "\\PRELOAD\\UPSIZE.cmd";
}

std::string CleanDisksCommand() { return "Diskpart /S " + std::string(kDiskCleanPath); }

// The script path is quoted, so a path containing spaces reaches diskpart as one argument.
std::string QuotedDiskpartCommand(std::string_view script) {
    return "DISKPART /S \"" + std::string(script) + "\"";
}

std::string WimSourcePattern(std::string_view mediaRoot) {
    return std::string(mediaRoot) + "\\PRELOAD\\*.WIM";
}

}  // namespace revald
