#include "RestoreWizard.h"

#include <memory>

#include "RestoreFlow.h"
#include "RestorePhases.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/ui/Autopilot.h"
#include "wizardlib/ui/QtPrompt.h"

namespace revald {

void RunRestoreWizard() {
    OrlaDiscInfo media;
    // The disks are detected before the window exists, so the detection's texts reach no window.
    DiskFlags disks;
    {
        OrlaCmdManager detection(nullptr);
        disks = DetectDisks(detection);
    }
    RestoreFlow flow(disks);
    // From here a person answers the boxes, or in an unattended run the autopilot, which starts with the
    // window (before it, the start-up's prompt of main() answers).
    orla::SetPrompt(std::make_shared<orla::ui::QtPrompt>());
    {
        orla::ui::OrlaDialog window(flow, media, OrlaProgram::Restore);
        if (window.IsConstructed()) {
            window.Initialise();
            std::unique_ptr<orla::ui::Autopilot> autopilot = orla::ui::Autopilot::FromEnvironment(window);
            window.exec();
        }
    }
    orla::SetPrompt(nullptr);
}

}  // namespace revald
