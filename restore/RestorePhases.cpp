/*
 * Runs the restore's commands and scripts in phases. Each function sets a phase id on the command
 * manager, writes any script it needs and queues commands tagged with that id. The Run functions
 * end with RunCommands, and DetectDisks reads the swap flag right after it. The Start functions
 * end with StartPhase and return, and RestoreFlow::OnPhaseDone starts the next phase when one
 * ends. A script that cannot be written is shown in a message box and does not stop the phase.
 */
#include "RestorePhases.h"

#include <memory>

#include "RestoreMessages.h"
#include "UpSize.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "wizardlib/MediaFile.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/OrlaMachineInfo.h"

namespace revald {

namespace {

// The script bytes are exact already (CR LF line ends), so they are written unchanged.
bool WriteScript(const std::string& path, const std::string& bytes) {
    return orla::WriteWholeFile(path, bytes, false).ok();
}

// The command takes the current phase id, so SetPhaseId must come before any Queue.
void Queue(OrlaCmdManager& commands, const std::string& command, const std::string& parameters = {}) {
    commands.AddCommand(std::make_unique<OrlaCommand>(commands.PhaseId(), command, parameters));
}

// A Diskpart phase: its script written (a failure is shown, and Diskpart then reports the missing script),
// its command started either way.
void StartDiskpartPhase(OrlaCmdManager& commands, int phase, const std::string& script,
                        const std::string& bytes, const std::string& command) {
    // The id is set first so that the queued command carries it.
    commands.SetPhaseId(phase);
    if (!WriteScript(script, bytes)) orla::MessageBox(FailToCreate(script));
    Queue(commands, command);
    commands.StartPhase();
}

}  // namespace

void RunLoadBatteryDriver(OrlaCmdManager& commands) {
    commands.SetPhaseId(5206);
    Queue(commands, kLoadBatteryDriver);
    commands.RunCommands();
}

void RunCopyTools(OrlaCmdManager& commands, const std::string& mediaRoot) {
    commands.SetPhaseId(5201);
    Queue(commands, CopyToolsCommand(mediaRoot));
    commands.RunCommands();
}

// isHddSwap comes from whether the detect command left its flag file. The SSD test looks at that
// disk, and the fixed-drive test at the other one.
DiskFlags DetectDisks(OrlaCmdManager& commands) {
    commands.SetPhaseId(5202);
    Queue(commands, kDetectSwapCommand, kDetectSwapParameters);
    commands.RunCommands();
    DiskFlags disks;
    disks.isHddSwap = orla::PathExists(kHddSwapFlag) ? 1 : 0;
    disks.has1stSsd = OrlaMachineInfo::IsSolidStateDrive(disks.isHddSwap) ? 1 : 0;
    disks.has2ndHdd = OrlaMachineInfo::IsFixedDrive(disks.OtherDisk()) ? 1 : 0;
    return disks;
}

// No UPSIZE file, or no value in it, skips the phase silently. Only a file that exists but cannot
// be read is shown as an error.
void RunEchoUpSize(OrlaCmdManager& commands, const std::string& mediaRoot) {
    const std::string path = UpSizeFilePath(mediaRoot);
    if (!orla::PathExists(path)) return;
    auto text = ReadMediaFile(path, kMediaTextLimit);
    if (!text) {
        orla::MessageBox(FailToOpenFile(path));
        return;
    }
    const std::optional<std::string> value = FindUpSize(*text);
    if (!value) return;
    commands.SetPhaseId(5203);
    Queue(commands, EchoUpSizeCommand(*value));
    commands.RunCommands();
}

void StartCleanDisks(OrlaCmdManager& commands, const DiskFlags& disks) {
    StartDiskpartPhase(commands, 5207, kDiskCleanPath, DiskCleanScript(disks), CleanDisksCommand());
}

void StartFreeLetterZ(OrlaCmdManager& commands) {
    commands.SetPhaseId(5208);
    Queue(commands, kFreeLetterZCommand);
    commands.StartPhase();
}

void StartCreateSystemPartition(OrlaCmdManager& commands, const DiskFlags& disks) {
    // The size comes from the same UPSIZE.INI the preflight judged.
    const long sizeMb = OrlaDiscInfo::ReadNumberFile(kUpSizeIni);
    StartDiskpartPhase(commands, 5209, kUpCreationPath, UpCreationScript(disks, sizeMb),
                       QuotedDiskpartCommand(kUpCreationPath));
}

void StartFreeSdvLetter(OrlaCmdManager& commands, const std::string& letter) {
    StartDiskpartPhase(commands, 5211, kRmLetterSdvPath, RmLetterSdvScript(letter),
                       QuotedDiskpartCommand(kRmLetterSdvPath));
}

void StartCreateSdvPartition(OrlaCmdManager& commands, const std::string& letter) {
    StartDiskpartPhase(commands, 5212, kSdvCreationPath, SdvCreationScript(letter),
                       QuotedDiskpartCommand(kSdvCreationPath));
}

// A failed SDV flag file is shown, and the data copy still goes ahead.
void StartCopySdvData(OrlaCmdManager& commands, const std::string& mediaRoot, const std::string& letter) {
    commands.SetPhaseId(5214);
    const std::string flag = SdvFlagPath(letter);
    if (!WriteScript(flag, SdvFlagText())) orla::MessageBox(FailToCreateFile(flag));
    // The phase still ends, at once, when its command file cannot be made.
    if (WriteScript(kCopySdvDataPath, CopySdvDataScript(mediaRoot, letter)))
        Queue(commands, kCopySdvDataPath);
    else
        orla::MessageBox(FailToCreateFile(kCopySdvDataPath));
    commands.StartPhase();
}

void StartApplyImage(OrlaCmdManager& commands) {
    commands.SetPhaseId(5217);
    Queue(commands, kApplyImageCommand, kApplyImageParameters);
    commands.StartPhase();
}

// A patch script that cannot be written is shown and reported as Ok, so FinishRestore logs nothing
// for it. Otherwise the result is that of running the file.
orla::Status RunPatch(OrlaCmdManager& commands, const std::string& mediaMode) {
    commands.SetPhaseId(5219);
    if (!WriteScript(kPatchPath, PatchScript(mediaMode))) {
        orla::MessageBox(FailToCreateFile(kPatchPath));
        return orla::Ok();
    }
    return OrlaCmdManager::ExecuteFile(kPatchPath, "", true);
}

// Runs only from the complete page in service mode, before the window ends.
void RunServiceFlag(OrlaCmdManager& commands) {
    commands.SetPhaseId(5220);
    Queue(commands, kServiceFlagCommand);
    commands.RunCommands();
}

}  // namespace revald
