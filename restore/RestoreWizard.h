// The restore wizard entry: the media description and the main window with the restore flow, run modally.
#pragma once

namespace revald {

// Detects the disks, creates the window and runs it until it closes, driven by the autopilot when
// ORLA_AUTOPILOT names a script. Lang, resources and Redir.exe lie in the running program's folder.
void RunRestoreWizard();

}  // namespace revald
