// Mediant: the media creator, which makes a recovery USB flash disk from the recovery partition.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <memory>

#include "CVantorApp.h"
#include "CreatorWizard.h"
#include "OrlaLangSetting.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/ui/QtPrompt.h"

int main(int argc, char** argv) {
    // The framework's own start-up: the application object and its window classes.
    QApplication application(argc, argv);
    // The start-up's boxes come before the window, and so before any autopilot: an unattended run leaves
    // them to the standard error stream.
    const char* autopilot = std::getenv("ORLA_AUTOPILOT");
    const bool unattended = autopilot && *autopilot;
    if (!unattended) orla::SetPrompt(std::make_shared<orla::ui::QtPrompt>());
    // The language setting dialog is for a person preparing the machine; the autopilot starts with the
    // wizard window, after it, so an unattended run keeps the disc's languages and says so.
    const OrlaDiscInfo::LanguageOverrideHook languageSetting =
        unattended ? OrlaDiscInfo::LanguageOverrideHook([](std::string&, std::vector<std::string>&) {
            std::fputs("autopilot: the language setting dialog needs a person; the disc's languages stay\n", stderr);
        })
                   : OrlaDiscInfo::LanguageOverrideHook(mediant::ShowLanguageSetting);
    mediant::CVantorApp app(mediant::RunCreatorWizard, languageSetting);
    app.InitInstance();
    return app.ExitInstance();
}
