// A hand-written machine for platform tests: drives C: (fixed, 1 MiB) and X: (ramdisk), no orla-machine.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TestSupport.h"

namespace orla::test {

// Each test gets a fresh temporary folder, and the ScopedMachine made over it lives from SetUp
// until TearDown.
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ini and the drive folders are written before the ScopedMachine is made on the
        // folder; drive D: gets no folder and has media = 0.
        WriteFile(dir_ / "machine.ini",
                  "[system]\nplatform = 2\nmajor = 6\nminor = 0\n"
                  "[env]\nSystemDrive = X:\nSystemRoot = X:\\Windows\nTemp = X:\\Temp\n"
                  "[drive.C]\ntype = fixed\npath = drives/C\nlabel = OS\nfs = NTFS\nsize_mb = 1\n"
                  "[drive.X]\ntype = ramdisk\npath = drives/X\nlabel = PE\n"
                  "[drive.D]\ntype = cdrom\npath = drives/D\nmedia = 0\n");
        std::filesystem::create_directories(dir_ / "drives/C");
        std::filesystem::create_directories(dir_ / "drives/X/Windows/System32");
        machine_ = std::make_unique<ScopedMachine>(dir_.path());
    }
    // The machine is reset here, before dir_ itself is destroyed, so it ends while its folder
    // still exists.
    void TearDown() override { machine_.reset(); }

    // Maps a machine-relative name to the host file, e.g. Host("drives/C/a.txt").
    std::filesystem::path Host(const std::string& relative) const { return dir_ / relative; }

    TempDir dir_;
    std::unique_ptr<ScopedMachine> machine_;
};

}  // namespace orla::test
