// The creator's application object: reads the media description, refuses any system but the one the kit
// was made for, copies the recovery disc's checksum list, keeps the system awake and runs the wizard; the
// process ends when the wizard has closed.
#pragma once

#include <functional>
#include <string>

#include "wizardlib/OrlaDiscInfo.h"

namespace mediant {

// The caption of the creator's plain message boxes.
constexpr const char* kProgramName = "Mediant";

class CVantorApp {
  public:
    // Runs the wizard on the media description; true when it ended with OK.
    using WizardEntry = std::function<bool(OrlaDiscInfo&)>;

    // wizard: the creator's main window (tests give their own). languageHook: the language setting
    // dialog, shown while the media description is read. programFolder: where the marker file that asks
    // for that dialog lies; empty for the running program's folder.
    CVantorApp(WizardEntry wizard, OrlaDiscInfo::LanguageOverrideHook languageHook,
               std::string programFolder = {});

    // The start-up sequence. Returns false always: no message loop is to run after it.
    bool InitInstance();
    // Lets the system sleep again; runs after every start-up, a refused one too. Returns the exit code 0.
    int ExitInstance();

    bool WizardEndedOk() const { return wizardOk_; }

  private:
    WizardEntry wizard_;
    OrlaDiscInfo::LanguageOverrideHook languageHook_;
    std::string programFolder_;
    bool wizardOk_ = false;
};

}  // namespace mediant
