// The restore's command phases: each writes its script, queues its commands on the command manager and
// runs them at once (Run...) or starts them on the manager's worker (Start..., MSG_PHASE_DONE follows).
#pragma once

#include <string>

#include "RestoreScripts.h"
#include "wizardlib/OrlaCmdManager.h"

namespace revald {

// Start-up, on a manager without owner window: 5206 loads the battery driver, 5201 copies the media's
// tools to %SystemDrive%\KOLA-TOOL.
void RunLoadBatteryDriver(OrlaCmdManager& commands);
void RunCopyTools(OrlaCmdManager& commands, const std::string& mediaRoot);

// 5202, then the disk flags: the system disk is disk 1 when the tools' script left X:\HD_SWAP.FLG.
DiskFlags DetectDisks(OrlaCmdManager& commands);

// 5203: the media's partition size line echoed into the log, when UPSIZE.cmd has one.
void RunEchoUpSize(OrlaCmdManager& commands, const std::string& mediaRoot);

void StartCleanDisks(OrlaCmdManager& commands, const DiskFlags& disks);             // 5207
void StartFreeLetterZ(OrlaCmdManager& commands);                                    // 5208
void StartCreateSystemPartition(OrlaCmdManager& commands, const DiskFlags& disks);  // 5209
void StartFreeSdvLetter(OrlaCmdManager& commands, const std::string& letter);       // 5211
void StartCreateSdvPartition(OrlaCmdManager& commands, const std::string& letter);  // 5212
void StartCopySdvData(OrlaCmdManager& commands, const std::string& mediaRoot,
                      const std::string& letter);  // 5214
void StartApplyImage(OrlaCmdManager& commands);    // 5217

// 5219: Pathch.cmd through the shell, waited for; nothing is relayed. A failure to start it is returned.
orla::Status RunPatch(OrlaCmdManager& commands, const std::string& mediaMode);
// 5220: the service flag.
void RunServiceFlag(OrlaCmdManager& commands);

}  // namespace revald
