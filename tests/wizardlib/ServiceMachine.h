// A machine written by hand for the media and machine services: drives and disks added per test, files
// placed on the drives, message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Prompt.h"
#include "tests/support/TestSupport.h"

namespace orla::test {

class ServiceMachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prompts_ = std::make_shared<PromptRecorder>();
        SetPrompt(prompts_);
        machine_ = std::make_unique<ScopedMachine>(dir_.path());
        WriteMachine("");
    }

    void TearDown() override {
        SetPrompt(nullptr);
        machine_.reset();
    }

    // Replaces machine.ini; the machine is re-read on every query.
    void WriteMachine(const std::string& ini) const { WriteFile(dir_ / "machine.ini", ini); }

    // A [drive.L] section with its folder drives/L created.
    std::string Drive(char letter, const std::string& type, const std::string& extra = "") const {
        std::filesystem::create_directories(DriveFolder(letter));
        return "[drive." + std::string(1, letter) + "]\ntype = " + type + "\npath = drives/" +
               std::string(1, letter) + "\n" + extra;
    }

    std::filesystem::path DriveFolder(char letter) const { return dir_ / "drives" / std::string(1, letter); }

    // A file on a drive; relative uses '/' and may name folders that do not exist yet.
    std::filesystem::path Put(char letter, const std::string& relative,
                              const std::string& content = "") const {
        const std::filesystem::path path = DriveFolder(letter) / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path, content);
        return path;
    }

    TempDir dir_;
    std::unique_ptr<ScopedMachine> machine_;
    std::shared_ptr<PromptRecorder> prompts_;
};

}  // namespace orla::test
