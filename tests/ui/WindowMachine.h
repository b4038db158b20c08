// A restore machine with a recovery stick and language files in X:\Kit, and a main window on it.
#pragma once

#include <memory>

#include "TestFlow.h"
#include "UiTestSupport.h"
#include "wizardlib/OrlaDiscInfo.h"

namespace orla::test {

// Sets up a restore-layout machine with the given cultures and keeps ORLA_MACHINE on it for the
// object's lifetime. It also writes English and Arabic language files, and builds main windows
// over the TestFlow with the disc info read from X:\Kit.
class WindowMachine {
  public:
    // Members start in declaration order, machine_ before scoped_, so the scope can name the
    // machine folder. Options puts "--languages <cultures> --wim-mb 1" before any extra arguments.
    explicit WindowMachine(const std::string& cultures = "en-US,ar-SA", std::vector<std::string> extra = {})
        : machine_("restore", Options(cultures, std::move(extra))), scoped_(machine_.folder()) {
        // This runs in the body, after scoped_ has pointed ORLA_MACHINE at the machine.
        OrlaDiscInfo::Reset(OrlaProgram::Restore, "X:\\Kit");
        Language("US", {{3, "Next"},
                        {4, "Back"},
                        {5, "Cancel"},
                        {6, "Language"},
                        {7, "English"},
                        {11, "Welcome"},
                        {21, "Sure?"},
                        {26, "Yes"},
                        {27, "No"},
                        {32, "00 %"},
                        {36, "00 min"},
                        {66, "Battery"}});
        // The Arabic file has fewer items than the English one.
        Language("AR", {{3, "AR next"}, {4, "AR back"}, {5, "AR cancel"}, {7, "AR"}, {11, "AR welcome"}});
    }
    // Resets the disc info without the kit folder, so later tests do not see it.
    ~WindowMachine() { OrlaDiscInfo::Reset(OrlaProgram::Restore); }

    void Language(const std::string& code, const std::map<int, std::string>& items) const {
        std::string text = "[Texts]\r\n";
        for (const auto& [item, value] : items) {
            char name[16];
            std::snprintf(name, sizeof name, "Item%02d=", item);
            text += name + value + "\r\n";
        }
        // Same ItemNN format as LanguageMachine::Language, but written to this machine's X drive.
        WriteFile(machine_.Drive('X') / ("Kit/Lang/Mavrel_" + code + ".ini"), Utf16Le(text));
    }

    std::unique_ptr<ui::OrlaDialog> Window(OrlaProgram program = OrlaProgram::Restore) {
        ui::OrlaDialogOptions options;
        options.programFolder = "X:\\Kit\\";
        // A request to open a command window only adds one to commandWindows.
        options.openCommandWindow = [this] { ++commandWindows; };
        auto window = std::make_unique<ui::OrlaDialog>(flow, media, program, options);
        // Initialise is called before the window is returned, so tests get it ready to use.
        window->Initialise();
        return window;
    }

    const TestMachine& Machine() const { return machine_; }

    TestFlow flow;
    OrlaDiscInfo media;
    int commandWindows = 0;

  private:
    static std::vector<std::string> Options(const std::string& cultures, std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"--languages", cultures, "--wim-mb", "1"});
        return extra;
    }

    TestMachine machine_;
    ScopedMachine scoped_;
};

}  // namespace orla::test
