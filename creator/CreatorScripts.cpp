/*
 * Builds the exact text of every script file and command line the creator writes or runs, as plain
 * strings, and touches no files itself. The scripts share one work folder, named through %Temp% so
 * that the interpreter expands it. PreImgEnv recreates the folder, RestoreBoot unpacks boot_1.wim
 * into it, UpdateBootImg copies tools into it, CaptureBoot packs it back into BOOT.WIM, and
 * FinshBootImg copies that image to the stick and deletes the folder. Any failed step appends a
 * line to the error flag file in the program folder.
 */
#include "CreatorScripts.h"

#include <cstdint>

#include "wizardlib/TextLines.h"

namespace mediant {

namespace {

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

std::string ImagingTool(std::string_view programFolder) {
    return Quoted(std::string(programFolder) + "\\RESTORE\\IMAGE.EXE");
}

// The line a script appends to the error flag file when the command before it ended with exit code 1.
std::string OnErrorLine(std::string_view what, std::string_view programFolder) {
    // Only exit code exactly 1 triggers the line. The >> appends, so several failed steps each
    // leave their own line in the flag file.
    return "If %errorlevel%==1 ECHO " + std::string(what) + " fail >> " +
           Quoted(ErrorFlagPath(programFolder)) + " ";
}

std::string RemoveWorkFolderLine() { return "RD /S /Q " + Quoted(kWorkFolder); }

// The size the restore gives the user partition; the program never had more than 32 bits for it.
std::string UpSizeText(long long userPartitionMb) {
    // A size of 0 means no size was chosen, so the default is used.
    if (userPartitionMb == 0) return "58000";
    // The value is cut to its low 32 bits and read as signed. For example, 3000000000 becomes
    // -1294967296, and 5000000000 becomes 705032704.
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(userPartitionMb)));
}

}  // namespace

std::string ScriptFolder(std::string_view temp) { return std::string(temp) + "\\01Script"; }

std::string ScriptPath(std::string_view temp, std::string_view name) {
    return ScriptFolder(temp) + "\\" + std::string(name);
}

std::string ErrorFlagPath(std::string_view programFolder) {
    return std::string(programFolder) + "\\01Error.FLG";
}

std::string WorkFolder(std::string_view temp) { return std::string(temp) + "\\MOUNT"; }

std::string FormatUfdScript(std::string_view targetDrive) {
    // The format and ACTIVE act on the volume that targetDrive selected, not on disk 0 as a whole.
    return ScriptLines({"SELECT DISK 0", "SELECT VOL " + std::string(targetDrive), "FORMAT FS=NTFS QUICK OVERRIDE",
                  "ACTIVE", "EXIT"});
}

std::string PreImgEnvScript(std::string_view toolsRoot, std::string_view programFolder) {
    // boot.WIM is copied to boot_1.wim, so the later capture can write BOOT.WIM without touching
    // its own source. RD runs before MKDIR so that nothing an earlier build left in the work
    // folder is carried over.
    return ScriptLines({"MKDIR %SystemDrive%\\SOURCES\\ ",
                  "COPY " + std::string(toolsRoot) + "\\SOURCES\\boot.WIM %SystemDrive%\\SOURCES\\boot_1.wim",
                  OnErrorLine("boot.wim -> boot_1.wim", programFolder), RemoveWorkFolderLine(),
                  "MKDIR " + Quoted(kWorkFolder)});
}

std::string RestoreBootScript(std::string_view programFolder) {
    // Depends on PreImgEnv having made boot_1.wim and an empty work folder.
    return ImagingTool(programFolder) + " /restore %SystemDrive%\\SOURCES\\boot_1.wim " + Quoted(kWorkFolder);
}

std::string ToolsFolderName(bool bootImage64) { return bootImage64 ? "Restore64" : "Restore"; }

std::string UpdateBootImgScript(std::string_view programFolder, bool bootImage64, long long userPartitionMb) {
    const std::string p(programFolder);
    const std::string tools = Quoted(std::string(kWorkFolder) + "\\Kola-Tool");
    const std::string onError = OnErrorLine("UpdateBootImg.cmd", programFolder);
    // Each copy is followed by its own error check, because %errorlevel% only reflects the command
    // just before it.
    return ScriptLines({
        "XCOPY " + Quoted(p + "\\" + ToolsFolderName(bootImage64) + "\\*.*") + " " + tools + " /S/E/Y/I/R",
        onError,
        "XCOPY " + Quoted(p + "\\Script\\*.*") + " " + tools + " /Y/I/R",
        onError,
        "XCOPY " + Quoted(p + "\\LANG\\*.*") + " " + Quoted(std::string(kWorkFolder) + "\\Kola-Tool\\LANG") +
            " /Y/I/R",
        onError,
        "XCOPY " + Quoted(p + "\\UPDATE\\*.*") + " " +
            Quoted(std::string(kWorkFolder) + "\\Windows\\System32") + " /Y/I/R",
        onError,
        "ECHO SET UP_SIZE=" + UpSizeText(userPartitionMb) + " >> " +
            Quoted(std::string(kWorkFolder) + "\\Kola-Tool\\UpSize.cmd"),
    });
}

std::string CaptureBootScript(std::string_view programFolder) {
    // Writes the updated work folder to SOURCES\BOOT.WIM, which is the file FinshBootImg copies to
    // the stick.
    return ImagingTool(programFolder) + " /Backup " + Quoted(kWorkFolder) +
           " %SystemDrive%\\SOURCES\\BOOT.WIM /BOOT";
}

std::string FinshBootImgScript(std::string_view toolsRoot, std::string_view targetDrive, bool hasBootmgr) {
    const std::string f(toolsRoot), e(targetDrive);
    // The work folder is removed only here, after the capture has already read it.
    return ScriptLines({
        "XCOPY %SystemDrive%\\SOURCES\\BOOT.WIM " + e + "\\SOURCES\\ /S/E/Y/I/R/Q ",
        "XCOPY " + f + "\\BOOT\\*.* " + e + "\\BOOT\\ /S/E/Y/I/R ",
        hasBootmgr ? "XCOPY " + f + "\\bootmgr " + e + "\\ /Y/I/R/H"
                   : "COPY " + f + "\\boo.mgr " + e + "\\bootmgr",
        "ATTRIB -H -S " + e + "\\bootmgr ",
        RemoveWorkFolderLine(),
    });
}

std::string MakeUserSelScript(std::string_view sourceRoot, std::string_view toolsRoot,
                              std::string_view targetDrive, int sourceKind) {
    const std::string e(targetDrive);
    // Any sourceKind other than 2 or 3, including unexpected values, gets the RP mode.
    const char* mode = sourceKind == 3 ? "SSRD" : sourceKind == 2 ? "UCRD" : "RP";
    std::string script =
        ScriptLines({"MKDIR " + e + "\\PRELOAD ", "ECHO FLAG > " + e + "\\PRELOAD\\Mode_" + mode + ".FLG "});
    // Tools on a partition of their own beside the recovery data: the restore's disk layout differs.
    if (toolsRoot != sourceRoot && sourceKind == 1)
        script += ScriptLines({"ECHO SSD+HDD > " + e + "\\PRELOAD\\SSD.FLG "});
    // Mark.MD5 is written last, after the mode flags.
    return script + ScriptLines({"ECHO Mavrel > " + e + "\\PRELOAD\\Mark.MD5 "});
}

std::string DiskpartCommand(std::string_view scriptPath) { return "DISKPART /S " + Quoted(scriptPath); }

std::string QuotedCommand(std::string_view scriptPath) { return Quoted(scriptPath); }

std::string CopyChecksumsCommand(std::string_view mediaRoot) {
    // If mediaRoot is empty, the source path begins at \PRELOAD on the current drive's root.
    return "XCOPY /Y/I/R " + std::string(mediaRoot) + "\\PRELOAD\\MARK.MD5 %SystemDrive%\\";
}

std::string EjectCommand(std::string_view programFolder) {
    return std::string(programFolder) + "\\Restore\\EjectOdd.exe";
}

std::string EjectParameters(std::string_view driveRoot) { return "/driver " + std::string(driveRoot); }

std::string MakeScriptFolderParameters(std::string_view temp) {
    // /c makes the interpreter run this single command and then exit.
    return "/c MKDIR " + Quoted(ScriptFolder(temp));
}

std::string RemoveScriptFolderParameters(std::string_view temp) {
    return "/c RD /S /Q " + Quoted(ScriptFolder(temp));
}

}  // namespace mediant
