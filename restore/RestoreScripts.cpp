#include "RestoreScripts.h"

#include <initializer_list>

namespace revald {

namespace {

// The lines as a script file holds them: each one ended with CR LF, blanks kept as given.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::string SelectDisk(int disk) { return "SELECT DISK " + std::to_string(disk); }

}  // namespace

std::string DiskCleanScript(const DiskFlags& disks) {
    std::string script = Lines({SelectDisk(disks.isHddSwap), "CLEAN"});
    if (disks.BothDisks()) script += Lines({SelectDisk(disks.OtherDisk()), "CLEAN"});
    return script + Lines({"EXIT"});
}

std::string UpCreationScript(const DiskFlags& disks, long sizeMb) {
    std::string script =
        Lines({SelectDisk(disks.isHddSwap), "CREATE PARTITION PRIMARY SIZE=" + std::to_string(sizeMb),
               "FORMAT FS=NTFS QUICK OVERRIDE", "ASSIGN LETTER=Z", "SELECT PARTITION 1", "ACTIVE"});
    if (disks.BothDisks())
        script += Lines({SelectDisk(disks.OtherDisk()), "CREATE PARTITION PRIMARY",
                         "FORMAT FS=NTFS QUICK OVERRIDE", "ASSIGN"});
    return script + Lines({"EXIT"});
}

// Both SDV scripts name disk 0, whichever disk the system disk is.
std::string RmLetterSdvScript(std::string_view letter) {
    return Lines({"SELECT DISK 0", "SELECT VOLUME=" + std::string(letter), "ASSIGN", "EXIT"});
}

std::string SdvCreationScript(std::string_view letter) {
    const std::string l(letter);
    return Lines({"SELECT DISK 0", "CREATE PARTITION PRIMARY SIZE==400",
                  "FORMAT FS=FAT32 LABEL=\"SDV\" QUICK", "ASSIGN LETTER=" + l, "SELECT VOLUME=" + l, "ACTIVE",
                  "EXIT"});
}

std::string SdvFlagPath(std::string_view letter) { return std::string(letter) + "\\SDV.FLG"; }

std::string SdvFlagText() { return Lines({"SDV partition"}); }

std::string CopySdvDataScript(std::string_view mediaRoot, std::string_view letter) {
    const std::string m(mediaRoot), l(letter);
    return Lines({"XCOPY /S/E/Y/I/R " + m + "\\BOOT " + l + "\\BOOT\\",
                  "XCOPY /S/E/Y/I/R " + m + "\\EFI " + l + "\\EFI\\",
                  "XCOPY /S/E/Y/I/R " + m + "\\SOURCES " + l + "\\SOURCES",
                  "XCOPY /Y/I/R " + m + "\\bootmgr " + l + "\\",
                  "XCOPY /S/E/Y/I/R X:\\Kola-TOOL " + l + "\\TOOL"});
}

std::string PatchScript(std::string_view mediaMode) {
    std::string script = Lines({"XCOPY /Y/I/R %SystemDrive%\\KOLA-TOOL\\RunTK2.cmd Z:\\SYSTEM.SAV\\bbv\\ "});
    if (mediaMode == "SSRD") return script;
    return script +
           Lines({"XCOPY /Y/I/R %SystemDrive%\\KOLA-TOOL\\MRKORLACD.vbs Z:\\SYSTEM.SAV\\UTIL\\ ",
                  "%SystemDrive%\\KOLA-TOOL\\RWINI.VBS write \"Z:\\SYSTEM.SAV\\UTIL\\PININST.INI\" Runthese "
                  "\"CScript C:\\SYSTEM.SAV\\UTIL\\MRKORLACD.VBS|DIS_W64FR\" none ",
                  "ECHO RP > Z:\\SYSTEM.SAV\\UTIL\\RP.FLG ",
                  "ECHO DISABLE RP > Z:\\SYSTEM.SAV\\Flags\\RImage.flg "});
}

std::string CopyToolsCommand(std::string_view mediaRoot) {
    return "XCOPY /S/E/Y/I/R " + std::string(mediaRoot) + "\\TOOL %SystemDrive%\\KOLA-TOOL";
}

std::string UpSizeFilePath(std::string_view mediaRoot) {
    return std::string(mediaRoot) + "\\PRELOAD\\UPSIZE.cmd";
}

std::string CleanDisksCommand() { return "Diskpart /S " + std::string(kDiskCleanPath); }

std::string QuotedDiskpartCommand(std::string_view script) {
    return "DISKPART /S \"" + std::string(script) + "\"";
}

std::string WimSourcePattern(std::string_view mediaRoot) {
    return std::string(mediaRoot) + "\\PRELOAD\\*.WIM";
}

}  // namespace revald
