#include "CreatorWizard.h"

#include <memory>

#include "CreatorFlow.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/ui/Autopilot.h"
#include "wizardlib/ui/QtPrompt.h"

namespace mediant {

bool RunCreatorWizard(OrlaDiscInfo& media) {
    CreatorFlow flow;
    // From here a person answers the boxes, or in an unattended run the autopilot, which starts with the
    // window (before it, the start-up's prompt of main() answers).
    orla::SetPrompt(std::make_shared<orla::ui::QtPrompt>());
    bool ok = false;
    {
        orla::ui::OrlaDialog window(flow, media, OrlaProgram::Creator);
        if (window.IsConstructed()) {
            window.Initialise();
            std::unique_ptr<orla::ui::Autopilot> autopilot = orla::ui::Autopilot::FromEnvironment(window);
            ok = window.exec() == QDialog::Accepted;
        }
    }
    orla::SetPrompt(nullptr);
    return ok;
}

}  // namespace mediant
