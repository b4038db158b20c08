// A restore machine made for showing the window outside any test: the shipped language files (or
// numbered stand-in texts while none ship) and a flow that shows any page on demand.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "creator/CreatorFlow.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/ui/OrlaDialog.h"

namespace orla::ui {

class ShowcaseFlow : public OrlaFlow {
  public:
    std::string Title() const override { return "Velorin"; }
    int WelcomePage() const override { return 5001; }
    ButtonRow Buttons(const OrlaDialog&, int page) const override;
    void OnBack(OrlaDialog&) override {}
    void OnNext(OrlaDialog&) override {}
    void OnCancel(OrlaDialog&) override {}
    void OnChoice(OrlaDialog&, const Message&) override {}
    void OnPhaseDone(OrlaDialog&, int) override {}
    void OnCopyDone(OrlaDialog&) override {}
    void InterpretLogText(OrlaDialog&, const std::string&) override {}
    std::string LogFile(const OrlaDialog&) const override { return {}; }
    bool ModeChordsAllowed(const OrlaDialog&) const override { return false; }

    // Shows the page in the window's present language, buttons and artwork to match.
    static void Show(OrlaDialog& window, int page);
};

// The same for the creator's window, which has pages of its own.
class CreatorShowcaseFlow : public ShowcaseFlow {
  public:
    std::string Title() const override { return "Flarel"; }
    int WelcomePage() const override { return 5002; }
    void AddPages(OrlaPageManager& pages) override { creator_.AddPages(pages); }

  private:
    mediant::CreatorFlow creator_;
};

class ShowcaseMachine {
  public:
    // Makes the machine in a fresh temporary folder with orla-machine from the program's own folder.
    explicit ShowcaseMachine(const std::string& programFolder);
    ~ShowcaseMachine();

    // The language codes with a language file, shipped ones first; stand-ins when none ship.
    const std::vector<std::string>& Languages() const { return languages_; }
    bool StandInTexts() const { return standIn_; }
    std::unique_ptr<OrlaDialog> Window(OrlaProgram program = OrlaProgram::Restore);

    ShowcaseFlow flow;
    CreatorShowcaseFlow creatorFlow;

  private:
    std::filesystem::path folder_;
    std::vector<std::string> languages_;
    bool standIn_ = false;
    std::unique_ptr<OrlaDiscInfo> media_;
};

// Switches the window's language with its direction, buttons and artwork, as a language choice does.
void ShowLanguage(OrlaDialog& window, const std::string& code);

}  // namespace orla::ui
