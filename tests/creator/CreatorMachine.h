// A creator machine for the creator's tests: the layout's system, recovery partition, stick and optical
// drive, the program folder with the redirector, the imaging tool and the folders the boot image takes in,
// a Temp folder whose path holds blanks, recorded message boxes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Prompt.h"
#include "tests/support/TestSupport.h"
#include "wizardlib/OrlaDiscInfo.h"

namespace orla::test {

class CreatorMachine {
  public:
    static constexpr const char* kProgramFolder = "C:\\Program Files\\Kit\\Creator";
    static constexpr const char* kTemp = "C:\\Users\\Orla User\\AppData\\Local\\Temp";

    explicit CreatorMachine(const std::vector<std::string>& extra = {})
        : machine_("creator", Options(extra)), scoped_(machine_.folder()) {
        // The host's own Temp variable would come before the machine's.
        for (const char* name : {"TEMP", "Temp", "temp", "TMP"}) ::unsetenv(name);
        OrlaDiscInfo::Reset(OrlaProgram::Creator, kProgramFolder);
        machine_.Set(std::string("env.Temp=") + kTemp);
        std::filesystem::create_directories(Host(kTemp));
        const std::filesystem::path program = Host(kProgramFolder);
        for (const char* tools : {"Restore", "Restore64"}) {
            std::filesystem::create_directories(program / tools);
            std::filesystem::copy_file(BinDir() / "wintools", program / tools / "Image.exe",
                                       std::filesystem::copy_options::overwrite_existing);
            WriteFile(program / tools / "Revald.exe", std::string("restore tools of ") + tools + "\n");
        }
        std::filesystem::copy_file(BinDir() / "wintools", program / "Redir.exe",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteFile(program / "Script/MBRINST.VBS", "' disk order\n");
        WriteFile(program / "Lang/Mavrel_US.ini", "[Texts]\n");  // the layout's LANG, as its folder is spelt
        WriteFile(program / "UPDATE/update.dll", "update\n");
        SetPrompt(prompts);
    }
    ~CreatorMachine() {
        SetPrompt(nullptr);
        OrlaDiscInfo::Reset(OrlaProgram::Creator);
    }

    const TestMachine& Machine() const { return machine_; }
    std::filesystem::path Drive(char letter) const { return machine_.Drive(letter); }
    // The host path of a Windows path on the machine.
    std::filesystem::path Host(const std::string& windowsPath) const {
        std::string relative = windowsPath.substr(3);
        for (char& c : relative)
            if (c == '\\') c = '/';
        return Drive(windowsPath[0]) / relative;
    }
    // A file by its Windows path, as the programs find it; none when it is missing.
    std::optional<std::string> File(const std::string& windowsPath) const {
        Result<std::string> text = ReadWholeFile(windowsPath);
        if (!text) return std::nullopt;
        return *text;
    }
    // Puts a recovery disc into G: with the given language list.
    void InsertRecoveryDisc(const std::string& languages) const {
        WriteFile(Drive('G') / "PRELOAD/SSRD.DAT", "[Preload]\r\nNumberOfDiscs=1\r\n");
        WriteFile(Drive('G') / "PRELOAD/MARK.MD5", "checksums of the disc\r\n");
        WriteFile(Drive('G') / "PRELOAD/Lang.List", languages);
        machine_.Set("drive.G.media=1");
    }

    std::shared_ptr<PromptRecorder> prompts = std::make_shared<PromptRecorder>();

  private:
    static std::vector<std::string> Options(const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--wim-mb", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    TestMachine machine_;
    ScopedMachine scoped_;
};

}  // namespace orla::test
