#include "CreatorPhases.h"

#include "CreatorScripts.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaPaths.h"

namespace mediant {

namespace {

// The box a builder shows when its script cannot be written; the builders have always differed in case.
enum class Box { Upper, Lower };

void Queue(OrlaCmdManager& commands, const std::string& command, const std::string& parameters = {}) {
    commands.AddCommand(std::make_unique<OrlaCommand>(commands.PhaseId(), command, parameters));
}

orla::Result<std::string> TempFolder() {
    std::string temp;
    if (!GetTempFolder(temp)) return orla::Error{"the environment defines no Temp folder", 0};
    return temp;
}

// Writes the script (its bytes are exact already) into the script folder. A failure is shown in the
// builder's box and returned naming the script and the reason; the builder then starts nothing, so the
// chain stops instead of running without its script or with one an earlier phase left.
orla::Result<std::string> WriteScript(const char* name, const std::string& bytes, Box box) {
    orla::Result<std::string> temp = TempFolder();
    const std::string path = ScriptPath(temp ? *temp : "%Temp%", name);
    orla::Status written = temp ? orla::WriteWholeFile(path, bytes, false) : orla::Status(temp.error());
    if (written) return path;
    orla::MessageBox((box == Box::Upper ? "Fail to Create " : "Fail to create ") + path);
    return orla::Error{"Cannot write " + path + ": " + written.error().message, written.error().code};
}

// A phase whose script the interpreter runs on the manager's worker, relaying its output.
orla::Status StartScriptPhase(OrlaCmdManager& commands, int phase, const char* name, const std::string& bytes,
                              Box box, std::string (*command)(std::string_view)) {
    commands.SetPhaseId(phase);
    orla::Result<std::string> script = WriteScript(name, bytes, box);
    if (!script) return script.error();
    Queue(commands, command(*script));
    commands.StartPhase();
    return orla::Ok();
}

// A phase whose script the shell runs on the manager's worker, waited for; nothing is relayed.
orla::Status StartShellScriptPhase(OrlaCmdManager& commands, int phase, const char* name,
                                   const std::string& bytes, Box box) {
    commands.SetPhaseId(phase);
    orla::Result<std::string> script = WriteScript(name, bytes, box);
    if (!script) return script.error();
    commands.SetShellScript(*script);
    commands.StartShellPhase();
    return orla::Ok();
}

}  // namespace

void RunCopyChecksums(OrlaCmdManager& commands, const std::string& mediaRoot) {
    commands.SetPhaseId(5201);
    Queue(commands, CopyChecksumsCommand(mediaRoot));
    commands.RunCommands();
}

orla::Status RemoveErrorFlag(const OrlaCmdManager& commands) {
    const std::string flag = ErrorFlagPath(commands.ProgramFolder());
    if (!orla::PathExists(flag)) return orla::Ok();
    if (orla::Status removed = orla::DeleteFileAt(flag); !removed)
        return orla::Error{
            "Cannot remove the error flag " + flag + " of an earlier build: " + removed.error().message,
            removed.error().code};
    return orla::Ok();
}

orla::Status StartFormatUFD(OrlaCmdManager& commands, const BuildSettings& build) {
    // The script folder is made by the interpreter; when it cannot be, writing the script says why.
    if (orla::Result<std::string> temp = TempFolder())
        OrlaCmdManager::ExecuteFile(kMakeScriptFolderProgram, MakeScriptFolderParameters(*temp), true);
    return StartScriptPhase(commands, 5226, kFormatUfdName, FormatUfdScript(build.targetDrive), Box::Upper,
                            DiskpartCommand);
}

orla::Status StartPreImgEnv(OrlaCmdManager& commands, const BuildSettings& build) {
    return StartScriptPhase(commands, 5232, kPreImgEnvName,
                            PreImgEnvScript(build.toolsRoot, commands.ProgramFolder()), Box::Lower,
                            QuotedCommand);
}

orla::Status StartRestoreBoot(OrlaCmdManager& commands, const BuildSettings&) {
    return StartScriptPhase(commands, 5229, kRestoreBootName, RestoreBootScript(commands.ProgramFolder()),
                            Box::Lower, QuotedCommand);
}

orla::Status StartUpdateBootImg(OrlaCmdManager& commands, const BuildSettings& build) {
    orla::Result<std::string> temp = TempFolder();
    const bool bootImage64 = temp && orla::PathExists(WorkFolder(*temp) + "\\Windows\\SysWOW64");
    return StartShellScriptPhase(
        commands, 5233, kUpdateBootImgName,
        UpdateBootImgScript(commands.ProgramFolder(), bootImage64, build.size.userPartitionMb), Box::Lower);
}

orla::Status StartCaptureBoot(OrlaCmdManager& commands, const BuildSettings&) {
    return StartScriptPhase(commands, 5231, kCaptureBootName, CaptureBootScript(commands.ProgramFolder()),
                            Box::Lower, QuotedCommand);
}

orla::Status StartFinshBootImg(OrlaCmdManager& commands, const BuildSettings& build) {
    const bool hasBootmgr = orla::PathExists(build.toolsRoot + "\\bootmgr");
    return StartShellScriptPhase(commands, 5234, kFinshBootImgName,
                                 FinshBootImgScript(build.toolsRoot, build.targetDrive, hasBootmgr),
                                 Box::Lower);
}

orla::Status StartMakeUserSel(OrlaCmdManager& commands, const BuildSettings& build) {
    return StartShellScriptPhase(
        commands, 5230, kMakeUserSelName,
        MakeUserSelScript(build.sourceRoot, build.toolsRoot, build.targetDrive, build.sourceKind),
        Box::Upper);
}

std::unique_ptr<OrlaFileCopier> MakeImageCopy(orla::MessageTarget& window, const BuildSettings& build) {
    return std::make_unique<OrlaFileCopier>(window, build.sourceRoot + "\\PRELOAD\\*.WIM",
                                            build.targetDrive + "\\Preload\\", 1, OrlaProgram::Creator);
}

void RunEjectSource(OrlaCmdManager& commands, const std::string& driveRoot) {
    commands.SetPhaseId(5221);
    Queue(commands, EjectCommand(commands.ProgramFolder()), EjectParameters(driveRoot));
    commands.RunCommands();
}

orla::Status RemoveScriptFolder() {
    orla::Result<std::string> temp = TempFolder();
    if (!temp) return orla::Error{"The script folder cannot be removed: " + temp.error().message, 0};
    return OrlaCmdManager::ExecuteFile(kRemoveScriptFolderProgram, RemoveScriptFolderParameters(*temp), true);
}

}  // namespace mediant
