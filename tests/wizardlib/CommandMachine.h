// A machine written by hand for command tests: the stand-in interpreter and redirector, and a program
// that prints exact bytes, installed where the kit expects them; message boxes are recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "tests/support/TestSupport.h"
#include "wizardlib/OrlaMessages.h"

namespace orla::test {

class CommandMachineTest : public ::testing::Test {
  protected:
    static constexpr const char* kEmit = R"(X:\Tools\Emit.exe)";
    static constexpr const char* kProgramFolder = R"(X:\Kit)";

    void SetUp() override {
        WriteFile(dir_ / "machine.ini",
                  "[env]\nSystemDrive = X:\nSystemRoot = X:\\Windows\nTemp = X:\\Temp\n"
                  "[drive.C]\ntype = fixed\npath = drives/C\n"
                  "[drive.X]\ntype = ramdisk\npath = drives/X\n");
        Install(BinDir() / "wintools", "drives/X/Windows/System32/cmd.exe");
        Install(BinDir() / "wintools", "drives/X/Kit/Redir.exe");
        Install(BinDir() / "wintools", "drives/C/Program Files/Kit/Redir.exe");
        Install(ORLA_EMIT_BYTES, "drives/X/Tools/Emit.exe");
        std::filesystem::create_directories(dir_ / "drives/X/Temp");
        std::filesystem::create_directories(dir_ / "drives/X/Empty");
        machine_ = std::make_unique<ScopedMachine>(dir_.path());
        prompts_ = std::make_shared<PromptRecorder>();
        SetPrompt(prompts_);
    }

    void TearDown() override {
        SetPrompt(nullptr);
        machine_.reset();
    }

    std::filesystem::path Host(const std::string& relative) const { return dir_ / relative; }

    // The texts of the posted messages, each as "<id> <lParam> <text>" or "<id> <wParam>" for a phase end.
    static std::vector<std::string> Describe(const std::vector<Message>& messages) {
        std::vector<std::string> out;
        for (const Message& m : messages) {
            if (m.id == MSG_LOG_TEXT)
                out.push_back("LOG " + std::to_string(m.lParam) + " " + m.text);
            else if (m.id == MSG_PHASE_DONE)
                out.push_back("DONE " + std::to_string(m.wParam));
            else
                out.push_back("MSG " + std::to_string(m.id));
        }
        return out;
    }

    TempDir dir_;
    std::unique_ptr<ScopedMachine> machine_;
    std::shared_ptr<PromptRecorder> prompts_;

  private:
    void Install(const std::filesystem::path& program, const std::string& relative) const {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::filesystem::copy_file(program, dir_ / relative);
    }
};

}  // namespace orla::test
