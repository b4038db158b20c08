// A small flow for the main window's tests: a welcome page, the confirm page, a progress page.
#pragma once

#include <string>
#include <vector>

#include "platform/Prompt.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/OrlaDialog.h"

namespace orla::test {

// A scripted flow for window tests. It moves between pages numbered 5000, 5001, 5002, 5006 and
// 5008, and records each callback in public fields that tests read back.
class TestFlow : public ui::OrlaFlow {
  public:
    std::string Title() const override { return "Velorin"; }
    int WelcomePage() const override { return 5001; }
    ui::ButtonRow Buttons(const ui::OrlaDialog&, int page) const override {
        // Items 4, 3 and 5 are the Back, Next and Cancel texts the window machines write. The last
        // value of the first row is false only on 5001, and of the second only on 5002 until a
        // confirm choice arrives.
        return {{4, true, true, page != 5001},
                {3, true, true, page != 5002 || confirmed},
                {5, false, true, true}};
    }
    // Back leads from 5002 to 5001 and from any other page to 5000.
    void OnBack(ui::OrlaDialog& window) override { Go(window, window.CurrentPage() == 5002 ? 5001 : 5000); }
    void OnNext(ui::OrlaDialog& window) override {
        const int page = window.CurrentPage();
        // Next runs 5000 → 5001 → 5002 → 5006; from any other page it goes to 5008.
        Go(window, page == 5000 ? 5001 : page == 5001 ? 5002 : page == 5002 ? 5006 : 5008);
    }
    void OnCancel(ui::OrlaDialog& window) override {
        if (askOnCancel) {
            // Every answer is kept; only Yes lets the cancel end the wizard.
            answers.push_back(CurrentPrompt().Show("Really end?", Title(), PromptButtons::YesNo));
            if (answers.back() != PromptAnswer::Yes) return;
        }
        window.EndWizard(false);
    }
    void OnChoice(ui::OrlaDialog& window, const Message& message) override {
        choices.push_back(message.id);
        if (message.id == MSG_CONFIRM_CHOICE) {
            confirmed = true;
            // The buttons are updated again so that Next on 5002 becomes enabled at once.
            window.UpdateButtons();
        }
    }
    void OnPhaseDone(ui::OrlaDialog&, int phase) override { phases.push_back(phase); }
    void OnCopyDone(ui::OrlaDialog&) override { ++copiesDone; }
    void InterpretLogText(ui::OrlaDialog&, const std::string& text) override { texts.push_back(text); }
    std::string LogFile(const ui::OrlaDialog&) const override { return logFile; }
    bool ModeChordsAllowed(const ui::OrlaDialog& window) const override {
        // Mode chords are allowed while the modeChords switch is on and the current page is 5003
        // or lower.
        return modeChords && window.CurrentPage() <= 5003;
    }

    // The buttons are updated last, so Buttons sees the new page.
    void Go(ui::OrlaDialog& window, int page) {
        window.SetCurrentPage(page);
        window.ShowCurrentPage();
        window.UpdateButtons();
    }
    int Count(const std::string& prefix) const {
        int count = 0;
        // Each text that starts with the prefix adds one to the count.
        for (const std::string& text : texts) count += text.starts_with(prefix);
        return count;
    }

    bool askOnCancel = false;
    std::vector<PromptAnswer> answers;
    bool confirmed = false;
    bool modeChords = true;
    std::string logFile;
    std::vector<unsigned> choices;
    std::vector<int> phases;
    int copiesDone = 0;
    std::vector<std::string> texts;
};

}  // namespace orla::test
