#include "CVantorApp.h"

#include "RestorePhases.h"
#include "wizardlib/OrlaDiscInfo.h"

namespace revald {

CVantorApp::CVantorApp(WizardEntry wizard) : wizard_(std::move(wizard)) {}

bool CVantorApp::InitInstance() {
    OrlaDiscInfo::Reset(OrlaProgram::Restore);
    const std::string mediaRoot = OrlaDiscInfo().GetMediaRoot();
    {
        // No owner window: nothing is posted, the commands' output is read and dropped.
        OrlaCmdManager commands(nullptr);
        RunLoadBatteryDriver(commands);
        RunCopyTools(commands, mediaRoot);
    }
    wizard_();
    return false;
}

}  // namespace revald
