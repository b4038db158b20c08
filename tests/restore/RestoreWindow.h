// The restore flow on the real main window, on a restore machine, driven as a person would.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "RestoreMachine.h"
#include "restore/RestoreFlow.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/JButton.h"
#include "wizardlib/ui/OrlaLogDlg.h"

namespace orla::test {

class RestoreWindow {
  public:
    explicit RestoreWindow(revald::DiskFlags disks = {}) : flow(disks) {
        ui::OrlaDialogOptions options;
        options.programFolder = RestoreMachine::kProgramFolder;
        window = std::make_unique<ui::OrlaDialog>(flow, media, OrlaProgram::Restore, options);
        window->Initialise();
        window->show();
        ProcessPostedEvents();
    }

    ui::JButton* Button(int id) const { return window->Button(id); }
    std::string Text(int id) const { return ui::ControlText(Button(id)).toStdString(); }
    // Clicks a control of the page (a language, an answer).
    void ClickOnPage(int id) const {
        static_cast<QAbstractButton*>(ui::FindControl(window->Page(), id))->click();
        ProcessPostedEvents();
    }
    void Click(int id) const {
        Button(id)->click();
        ProcessPostedEvents();
    }
    // From the welcome page to the confirm page answered yes, then Next.
    void ConfirmYes() const {
        if (window->CurrentPage() == 5001) Click(ui::OrlaDialog::kNext);
        ClickOnPage(1015);
        Click(ui::OrlaDialog::kNext);
    }
    bool WaitForPage(int page) const {
        return ProcessEventsUntil([&] { return window->CurrentPage() == page; });
    }
    bool WaitForEnd() const {
        return ProcessEventsUntil([&] { return !window->isVisible(); });
    }
    std::string LogShown() const { return window->LogWindow() ? window->LogWindow()->GetLogText() : ""; }

    revald::RestoreFlow flow;
    OrlaDiscInfo media;
    std::unique_ptr<ui::OrlaDialog> window;
};

// The ids of the phase log lines in a log, in order.
inline std::vector<int> PhaseLines(const std::string& log) {
    std::vector<int> phases;
    const std::string marker = "Vantor Phase ";
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1))
        phases.push_back(std::stoi(log.substr(at + marker.size(), 4)));
    return phases;
}

// The entries of a log file, each the text after its time stamp up to the next stamp, line ends left out.
inline std::vector<std::string> LogEntries(const std::string& log) {
    static const std::regex stamp(R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\])");
    std::vector<std::string> entries;
    for (std::sregex_token_iterator it(log.begin(), log.end(), stamp, -1), end; it != end; ++it) {
        std::string entry = *it;
        std::erase(entry, '\r');
        std::erase(entry, '\n');
        if (!entry.empty()) entries.push_back(entry);
    }
    return entries;
}

}  // namespace orla::test
