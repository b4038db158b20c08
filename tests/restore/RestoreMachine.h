// A restore machine for the restore's tests: the layout's recovery stick, disks and tools, the new system
// partition Z: that the partitioning tool would make, the redirector and language files in X:\Kit, an
// imaging tool that prints its progress, recorded message boxes and instant pauses.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Prompt.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "wizardlib/OrlaDiscInfo.h"

namespace orla::test {

// Settings for one restore machine; each setter assigns through the comma operator and returns the
// options, so calls chain as in RestoreMachineOptions().Mode("SSRD").UpSizeMb(58000).
struct RestoreMachineOptions {
    std::string mode = "RP";
    std::string cultures = "en-US";
    std::vector<std::string> extra;  // more layout options
    int zMb = 4096;                  // size of Z:
    int upSizeMb = 200;              // the tools' UPSIZE.INI and the media's UPSIZE.cmd

    RestoreMachineOptions& Mode(std::string value) { return mode = std::move(value), *this; }
    RestoreMachineOptions& Cultures(std::string value) { return cultures = std::move(value), *this; }
    RestoreMachineOptions& Extra(std::vector<std::string> value) { return extra = std::move(value), *this; }
    RestoreMachineOptions& ZMb(int value) { return zMb = value, *this; }
    RestoreMachineOptions& UpSizeMb(int value) { return upSizeMb = value, *this; }
};

class RestoreMachine {
  public:
    static constexpr const char* kProgramFolder = "X:\\Kit\\";

    // machine_ is built before scoped_ because it is declared first, and scoped_ takes its folder,
    // so the two member declarations must keep that order.
    explicit RestoreMachine(const RestoreMachineOptions& options = {})
        : machine_("restore", LayoutOptions(options)), scoped_(machine_.folder()) {
        // The disc info is reset with the program folder before any file is laid out, and is reset
        // again without one in the destructor.
        OrlaDiscInfo::Reset(OrlaProgram::Restore, "X:\\Kit");
        // Z: is declared as a fixed drive backed by drives/Z in the machine folder, with size_mb
        // taken from zMb; the next line makes that folder.
        AppendMachine("[drive.Z]\ntype = fixed\npath = drives/Z\nsize_mb = " + std::to_string(options.zMb) +
                      "\n");
        std::filesystem::create_directories(Drive('Z'));
        std::filesystem::create_directories(Drive('X') / "Kit");
        std::filesystem::copy_file(BinDir() / "wintools", Drive('X') / "Kit/Redir.exe");
        // Both files use CR LF line ends, and UPSIZE.INI holds the figure alone on the line after
        // its section name.
        WriteFile(Drive('X') / "KOLA-TOOL/UPSIZE.INI",
                  "[UPSIZE]\r\n" + std::to_string(options.upSizeMb) + "\r\n");
        WriteFile(Drive('E') / "PRELOAD/UPSIZE.cmd",
                  "SET UP_SIZE=" + std::to_string(options.upSizeMb) + "\r\n");
        // The tools the patch script copies into the restored system.
        WriteFile(Drive('X') / "KOLA-TOOL/RunTK2.cmd", "EXIT /B 0\r\n");
        WriteFile(Drive('X') / "KOLA-TOOL/MRKORLACD.vbs", "WScript.Quit 0\r\n");
        // Each %% in the printf format yields one %, so the tool prints lines such as "Image, 50%,
        // Restore Processing" with CR LF ends, the form the flow tests feed to the progress page.
        WriteScriptProgram(Drive('X') / "KOLA-TOOL/Image.exe",
                           "printf 'Success. refName=BASE\\r\\nImage, 50%%, Restore Processing\\r\\n'\n"
                           "printf 'Image, 100%%, Restore Processing\\r\\n'\n");
        // US holds the button texts, the language name (7), Finish, Close and the second-disk
        // warning (108); JP holds only the four button texts and its name, so a language switch
        // shows on the buttons.
        Language("US", {{2, "OK"},
                        {3, "Next"},
                        {4, "Back"},
                        {5, "Cancel"},
                        {7, "English"},
                        {44, "Finish"},
                        {51, "Close"},
                        {108, "Both disks are erased."}});
        Language("JP", {{2, "JP OK"}, {3, "JP next"}, {4, "JP back"}, {5, "JP cancel"}, {7, "Nihongo"}});
        // Message boxes go to the recorder from here on; the destructor clears this first, undoing
        // the constructor in reverse order.
        SetPrompt(prompts);
    }
    ~RestoreMachine() {
        SetPrompt(nullptr);
        OrlaDiscInfo::Reset(OrlaProgram::Restore);
    }

    const TestMachine& Machine() const { return machine_; }
    std::filesystem::path Drive(char letter) const { return machine_.Drive(letter); }
    void AppendMachine(const std::string& text) const {
        WriteFile(machine_.folder() / "machine.ini", ReadFile(machine_.folder() / "machine.ini") + text);
    }
    // A file by its Windows path, as the programs find it; none when it is missing.
    std::optional<std::string> File(const std::string& windowsPath) const {
        // Any read failure gives nullopt, not only a missing file.
        Result<std::string> text = ReadWholeFile(windowsPath);
        if (!text) return std::nullopt;
        return *text;
    }

    // Public so that a test can queue answers before the window shows a box, and read the recorded
    // texts afterwards.
    std::shared_ptr<PromptRecorder> prompts = std::make_shared<PromptRecorder>();
    InstantSleep sleep;

  private:
    // The fixed arguments ask for a 1 MB image and a 1 GB disk; the extra arguments follow them.
    static std::vector<std::string> LayoutOptions(const RestoreMachineOptions& options) {
        std::vector<std::string> args{"--mode",   options.mode, "--languages", options.cultures,
                                      "--wim-mb", "1",          "--disk-gb",   "1"};
        args.insert(args.end(), options.extra.begin(), options.extra.end());
        return args;
    }

    // std::map yields the items in ascending order, and %02d pads to two digits only, so 7 becomes
    // Item07 while 108 stays Item108; the whole section is written as UTF-16LE.
    void Language(const std::string& code, const std::map<int, std::string>& items) const {
        std::string text = "[Texts]\r\n";
        for (const auto& [item, value] : items) {
            char name[16];
            std::snprintf(name, sizeof name, "Item%02d=", item);
            text += name + value + "\r\n";
        }
        WriteFile(Drive('X') / ("Kit/Lang/Mavrel_" + code + ".ini"), Utf16Le(text));
    }

    TestMachine machine_;
    ScopedMachine scoped_;
};

}  // namespace orla::test
