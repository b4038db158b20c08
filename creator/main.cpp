// Mediant: the media creator, which makes a recovery USB flash disk from the recovery partition.
#include <QApplication>
#include <cstdlib>
#include <memory>

#include "CVantorApp.h"
#include "CreatorWizard.h"
#include "OrlaLangSetting.h"
#include "platform/Prompt.h"
#include "wizardlib/ui/QtPrompt.h"

int main(int argc, char** argv) {
    // The framework's own start-up: the application object and its window classes.
    QApplication application(argc, argv);
    // The start-up's boxes come before the window, and so before any autopilot: an unattended run leaves
    // them to the standard error stream.
    const char* autopilot = std::getenv("ORLA_AUTOPILOT");
    if (!autopilot || !*autopilot) orla::SetPrompt(std::make_shared<orla::ui::QtPrompt>());
    mediant::CVantorApp app(mediant::RunCreatorWizard, mediant::ShowLanguageSetting);
    app.InitInstance();
    return app.ExitInstance();
}
