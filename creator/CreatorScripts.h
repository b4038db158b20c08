// What the creator writes and runs: its script files byte for byte and its command lines. Paths inside
// the Temp folder and the program folder are always quoted, so a folder with blanks stays one path.
#pragma once

#include <string>
#include <string_view>

namespace mediant {

// The script folder (Temp folder\01Script) and a script inside it; temp is %Temp% expanded.
std::string ScriptFolder(std::string_view temp);
std::string ScriptPath(std::string_view temp, std::string_view name);
constexpr const char* kFormatUfdName = "FormatUFD.sp";
constexpr const char* kPreImgEnvName = "PreImgEnv.cmd";
constexpr const char* kRestoreBootName = "RestoreBoot.cmd";
constexpr const char* kUpdateBootImgName = "UpdateBootImg.cmd";
constexpr const char* kCaptureBootName = "CaptureBoot.cmd";
constexpr const char* kFinshBootImgName = "FinshBootImg.cmd";
constexpr const char* kMakeUserSelName = "MakeUserSel.cmd";

// The error flag file the scripts append to, in the program folder.
std::string ErrorFlagPath(std::string_view programFolder);

// The unpacked boot image's folder as the scripts name it (the interpreter expands %Temp%), and as the
// program looks into it.
constexpr const char* kWorkFolder = "%Temp%\\MOUNT";
std::string WorkFolder(std::string_view temp);

// Script texts, every line ended with CR LF unless noted. Drive roots are "E:", no backslash.
std::string FormatUfdScript(std::string_view targetDrive);
std::string PreImgEnvScript(std::string_view toolsRoot, std::string_view programFolder);
// One line, no line end.
std::string RestoreBootScript(std::string_view programFolder);
// The tools folder beside the program: "Restore", or "Restore64" for a boot image with Windows\SysWOW64.
std::string ToolsFolderName(bool bootImage64);
// userPartitionMb 0: the default size 58000.
std::string UpdateBootImgScript(std::string_view programFolder, bool bootImage64, long long userPartitionMb);
// One line, no line end.
std::string CaptureBootScript(std::string_view programFolder);
// hasBootmgr: the tools root holds bootmgr; otherwise boo.mgr is copied under that name.
std::string FinshBootImgScript(std::string_view toolsRoot, std::string_view targetDrive, bool hasBootmgr);
// sourceKind: 1 recovery partition, 2 recovery disc, 3 service source.
std::string MakeUserSelScript(std::string_view sourceRoot, std::string_view toolsRoot,
                              std::string_view targetDrive, int sourceKind);

// Command lines.
std::string DiskpartCommand(std::string_view scriptPath);  // DISKPART /S "<script>"
std::string QuotedCommand(std::string_view scriptPath);    // "<script>"
// The start-up copy of the recovery disc's checksum list to the system drive; mediaRoot may be empty.
std::string CopyChecksumsCommand(std::string_view mediaRoot);
// The eject tool beside the program, started directly, and its parameters for a drive root.
std::string EjectCommand(std::string_view programFolder);
std::string EjectParameters(std::string_view driveRoot);
// The command interpreter's runs that make and remove the script folder.
constexpr const char* kMakeScriptFolderProgram = "Cmd.exe";
std::string MakeScriptFolderParameters(std::string_view temp);
constexpr const char* kRemoveScriptFolderProgram = "Cmd";
std::string RemoveScriptFolderParameters(std::string_view temp);

}  // namespace mediant
