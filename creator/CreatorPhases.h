// The creator's command phases: each builder writes its script into the script folder, then queues or
// stores its command and runs it at once (Run...) or starts it on the manager's worker (Start...), after
// which MSG_PHASE_DONE arrives with the phase id (or 5236 when a script left the error flag file).
#pragma once

#include <memory>
#include <string>

#include "CreatorSettings.h"
#include "platform/Messages.h"
#include "platform/Result.h"
#include "wizardlib/OrlaCmdManager.h"
#include "wizardlib/OrlaFileCopier.h"

namespace mediant {

// Start-up, on a manager without owner window: 5201 copies the disc's checksum list to the system drive.
void RunCopyChecksums(OrlaCmdManager& commands, const std::string& mediaRoot);

// Removes a stale error flag file left by an earlier build from the manager's program folder, so it cannot
// end this one; fails (naming the file and the reason) when it stays.
orla::Status RemoveErrorFlag(const OrlaCmdManager& commands);

// The build's phases, in chain order. A builder whose script cannot be written shows its message box
// ("Fail to Create %s" / "Fail to create %s" with the script path) and returns the failure naming the
// script and the reason; it then starts no phase, so the chain stops and no script of an earlier phase
// runs again.
orla::Status StartFormatUFD(OrlaCmdManager& commands, const BuildSettings& build);      // 5226
orla::Status StartPreImgEnv(OrlaCmdManager& commands, const BuildSettings& build);      // 5232
orla::Status StartRestoreBoot(OrlaCmdManager& commands, const BuildSettings& build);    // 5229
orla::Status StartUpdateBootImg(OrlaCmdManager& commands, const BuildSettings& build);  // 5233
orla::Status StartCaptureBoot(OrlaCmdManager& commands, const BuildSettings& build);    // 5231
orla::Status StartFinshBootImg(OrlaCmdManager& commands, const BuildSettings& build);   // 5234
orla::Status StartMakeUserSel(OrlaCmdManager& commands, const BuildSettings& build);    // 5230

// The image copy after 5230: every PRELOAD\*.WIM of the source root into the target's Preload folder.
std::unique_ptr<OrlaFileCopier> MakeImageCopy(orla::MessageTarget& window, const BuildSettings& build);

// 5221 on the calling thread: the eject tool beside the program for the drive root ("D:", may be empty).
void RunEjectSource(OrlaCmdManager& commands, const std::string& driveRoot);

// The end of a build: the script folder removed by the command interpreter, hidden, waited for; fails
// when there is no Temp folder or the interpreter cannot be started.
orla::Status RemoveScriptFolder();

}  // namespace mediant
