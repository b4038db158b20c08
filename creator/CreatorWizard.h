// The creator wizard entry: the main window with the creator's flow, run modally.
#pragma once

class OrlaDiscInfo;

namespace mediant {

// Creates the window for the media description and runs it until it closes, driven by the autopilot when
// ORLA_AUTOPILOT names a script. Lang, resources and Redir.exe lie in the running program's folder. True
// when the wizard ended with OK (Finish).
bool RunCreatorWizard(OrlaDiscInfo& media);

}  // namespace mediant
