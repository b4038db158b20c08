// The creator's main window in process on a creator machine: the program folder with its language files,
// the stick E:, recorded message boxes and instant pauses; the flow's builders recorded instead of run.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creator/CreatorFlow.h"
#include "platform/Machine.h"
#include "platform/Prompt.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/JButton.h"
#include "wizardlib/ui/OrlaLogDlg.h"

namespace orla::test {

// Builds a TestMachine with the given stick size and makes it current through ScopedMachine. It
// then points disc info at the program folder, writes the US language file and installs the prompt
// recorder. The destructor undoes the prompt and disc info settings.
class CreatorTestMachine {
  public:
    static constexpr const char* kProgramFolder = "C:\\Program Files\\Kit\\Creator\\";

    // The extra options are appended after the fixed stick and WIM size options.
    explicit CreatorTestMachine(int stickMb = 8192, std::vector<std::string> extra = {})
        : machine_("creator", Options(stickMb, std::move(extra))), scoped_(machine_.folder()) {
        OrlaDiscInfo::Reset(OrlaProgram::Creator, "C:\\Program Files\\Kit\\Creator");
        // Each item number maps to the text the dialogs show for it, for example 3 for "Next".
        Language("US", {{2, "OK"},
                        {3, "Next"},
                        {4, "Back"},
                        {5, "Cancel"},
                        {51, "Finish"},
                        {74, "Welcome"},
                        {75, "Makes a stick."},
                        {76, "Partition"},
                        {79, "Bottom"},
                        {80, "Choose"},
                        {81, "Pick a drive."},
                        {82, "Disc drive"},
                        {83, "Foot"},
                        {93, "Done"},
                        {94, "Media made."},
                        {95, "Remove it."},
                        {96, "End"},
                        {103, "Discs"},
                        {104, "Keep it safe."}});
        // prompts is declared before machine_, so it is already built when installed here.
        SetPrompt(prompts);
    }
    ~CreatorTestMachine() {
        SetPrompt(nullptr);
        OrlaDiscInfo::Reset(OrlaProgram::Creator);
    }

    const TestMachine& Machine() const { return machine_; }
    std::filesystem::path Drive(char letter) const { return machine_.Drive(letter); }
    // Changes machine.ini as plug and unplug do (a renamed new file).
    void Change(const std::function<void(IniFile&)>& change) const {
        // An ASSERT in a void function ends only this call; the test goes on unless it checks for
        // failure.
        ASSERT_TRUE(UpdateMachineFile(machine_.folder(), change));
    }
    void SetMedium(char letter, bool present) const {
        // The medium flag is the key "media" in the section "drive.X", set to "1" or "0".
        Change([&](IniFile& ini) { ini.Set(std::string("drive.") + letter, "media", present ? "1" : "0"); });
    }

    // Yes to the format question unless a test queues another answer.
    std::shared_ptr<PromptRecorder> prompts = std::make_shared<PromptRecorder>(PromptAnswer::Yes);
    InstantSleep sleep;

  private:
    static std::vector<std::string> Options(int stickMb, std::vector<std::string> extra) {
        std::vector<std::string> args{"--stick-mb", std::to_string(stickMb), "--wim-mb", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    void Language(const std::string& code, const std::map<int, std::string>& items) const {
        std::string text = "[Texts]\r\n";
        for (const auto& [item, value] : items) {
            char name[16];
            // "%02d" pads to two digits: item 2 gives "Item02=OK" and item 104 gives
            // "Item104=Discs".
            std::snprintf(name, sizeof name, "Item%02d=", item);
            text += name + value + "\r\n";
        }
        // The file is written as UTF-16LE with CRLF line ends, as Lang/Mavrel_US.ini under the
        // program folder.
        WriteFile(Drive('C') / ("Program Files/Kit/Creator/Lang/Mavrel_" + code + ".ini"), Utf16Le(text));
    }

    TestMachine machine_;
    ScopedMachine scoped_;
};

// The builders the flow called, in order, with the settings they were given.
struct BuilderCall {
    std::string name;
    mediant::BuildSettings build;
};

// Runs the creator dialog with a flow whose builders only record their calls, and fails the
// builders named in failures with the given Status. Each action drains posted events, so its
// effects are visible on return.
class CreatorWindow {
  public:
    explicit CreatorWindow(std::map<std::string, Status> failures = {})
        : failures_(std::move(failures)), flow(Recorders()) {
        ui::OrlaDialogOptions options;
        options.programFolder = CreatorTestMachine::kProgramFolder;
        // flow and media are declared before window, so the dialog is destroyed before the objects
        // it was given.
        window = std::make_unique<ui::OrlaDialog>(flow, media, OrlaProgram::Creator, options);
        window->Initialise();
        window->show();
        ProcessPostedEvents();
    }

    ui::JButton* Button(int id) const { return window->Button(id); }
    std::string Text(int id) const { return ui::ControlText(Button(id)).toStdString(); }
    void Click(int id) const {
        Button(id)->click();
        ProcessPostedEvents();
    }
    QComboBox* Combo(int id) const { return qobject_cast<QComboBox*>(window->Page()->Control(id)); }
    void Post(unsigned id, std::intptr_t wParam, std::intptr_t lParam = 0, std::string text = {}) const {
        window->Target().Post(Message{id, wParam, lParam, std::move(text)});
        ProcessPostedEvents();
    }
    // True once the dialog has hidden itself, within the limits of ProcessEventsUntil.
    bool WaitForEnd() const {
        return ProcessEventsUntil([&] { return !window->isVisible(); });
    }
    // The text is empty when no log window was opened.
    std::string LogShown() const { return window->LogWindow() ? window->LogWindow()->GetLogText() : ""; }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const BuilderCall& call : calls) names.push_back(call.name);
        return names;
    }

    std::vector<BuilderCall> calls;

  private:
    mediant::PhaseBuilder Recorder(const std::string& name) {
        // Records the name and settings in the order called, then returns the Status listed for
        // that name, or Ok.
        return [this, name](OrlaCmdManager&, const mediant::BuildSettings& build) -> Status {
            calls.push_back({name, build});
            auto failure = failures_.find(name);
            return failure == failures_.end() ? Ok() : failure->second;
        };
    }
    mediant::PhaseBuilders Recorders() {
        // The keys of failures must match these names exactly as spelt here.
        return {Recorder("FormatUFD"),     Recorder("PreImgEnv"),   Recorder("RestoreBoot"),
                Recorder("UpdateBootImg"), Recorder("CaptureBoot"), Recorder("FinshBootImg"),
                Recorder("MakeUserSel")};
    }

    std::map<std::string, Status> failures_;

  public:
    mediant::CreatorFlow flow;
    OrlaDiscInfo media;
    std::unique_ptr<ui::OrlaDialog> window;
};

}  // namespace orla::test
