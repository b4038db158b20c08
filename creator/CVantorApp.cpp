#include "CVantorApp.h"

#include "CreatorPhases.h"
#include "platform/Power.h"
#include "platform/Prompt.h"
#include "platform/SystemInfo.h"

namespace mediant {

namespace {

// The kit's tools and scripts were made for exactly this system; later ones are refused as well.
bool SupportedSystem() {
    const orla::OsVersion version = orla::GetOsVersion();
    return version.platformId == 2 && version.major == 6 && version.minor == 0;
}

}  // namespace

CVantorApp::CVantorApp(WizardEntry wizard, OrlaDiscInfo::LanguageOverrideHook languageHook,
                       std::string programFolder)
    : wizard_(std::move(wizard)),
      languageHook_(std::move(languageHook)),
      programFolder_(std::move(programFolder)) {}

bool CVantorApp::InitInstance() {
    if (programFolder_.empty())
        OrlaDiscInfo::Reset(OrlaProgram::Creator);
    else
        OrlaDiscInfo::Reset(OrlaProgram::Creator, programFolder_);
    OrlaDiscInfo::SetLanguageOverrideHook(languageHook_);
    // Reads the recovery disc's languages and, when the marker file asks for it, shows the hook's dialog.
    OrlaDiscInfo media;
    if (!SupportedSystem()) {
        orla::MessageBox("This application only can be run on Windows Vista", kProgramName);
        return false;
    }
    {
        // No owner window: nothing is posted, the command's output is read and dropped.
        OrlaCmdManager commands(nullptr, OrlaCmdManagerOptions{true, programFolder_});
        RunCopyChecksums(commands, media.GetMediaRoot());
    }
    if (!orla::SetThreadExecutionState(orla::kEsContinuous | orla::kEsSystemRequired))
        orla::MessageBox("Can't prevent the system enter Sleep", kProgramName);
    wizardOk_ = wizard_(media);
    return false;
}

int CVantorApp::ExitInstance() {
    if (!orla::SetThreadExecutionState(orla::kEsContinuous))
        orla::MessageBox("Can't return back the system enter Sleep", kProgramName);
    return 0;
}

}  // namespace mediant
