// The shared path helpers: the running program's folder and %Temp%.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "tests/support/TestSupport.h"
#include "wizardlib/OrlaPaths.h"

namespace orla {
namespace {

namespace fs = std::filesystem;

// Sets or removes an environment variable of this process for the lifetime of the object.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A drive may not map a folder outside the machine, so a copy of this test program runs from drive P: and
// prints its folder with the probe below.
TEST(OrlaPathsTest, ModuleFolderIsTheProgramsFolderInTheMachine) {
    test::TempDir dir;
    test::WriteFile(dir / "machine.ini", "[drive.P]\npath = drives/P\n");
    fs::create_directories(dir / "drives/P/Kit");
    fs::copy_file("/proc/self/exe", dir / "drives/P/Kit/tests.exe");
    test::RunOptions options;
    options.env["ORLA_MACHINE"] = dir.path().string();
    const test::ToolResult probe =
        test::RunHost({(dir / "drives/P/Kit/tests.exe").string(), "--gtest_also_run_disabled_tests",
                       "--gtest_filter=ModuleFolderProbe.*"},
                      options);
    EXPECT_NE(probe.out.find("module folder: P:\\Kit\n"), std::string::npos) << probe.out << probe.err;
}

TEST(ModuleFolderProbe, DISABLED_PrintsTheModuleFolder) {
    std::string folder;
    if (GetModuleFolder(folder)) std::printf("module folder: %s\n", folder.c_str());
}

TEST(OrlaPathsTest, ModuleFolderOutsideTheMachineIsTheUnchangedPath) {
    test::TempDir dir;
    test::WriteFile(dir / "machine.ini", "[drive.C]\npath = drives/C\n");
    test::ScopedMachine machine(dir.path());
    std::string folder;
    EXPECT_FALSE(GetModuleFolder(folder));
    EXPECT_EQ(folder, fs::read_symlink("/proc/self/exe").string());
}

TEST(OrlaPathsTest, TempFolderIsTheExpandedTemp) {
    test::TempDir dir;
    test::WriteFile(dir / "machine.ini", "[env]\nTemp = X:\\Temp\n");
    ScopedVariable upper("TEMP", std::nullopt);
    ScopedVariable lower("temp", std::nullopt);
    ScopedVariable mixed("Temp", std::nullopt);
    std::string temp;
    {
        test::ScopedMachine machine(dir.path());
        EXPECT_TRUE(GetTempFolder(temp));
        EXPECT_EQ(temp, "X:\\Temp");
        ScopedVariable own("TEMP", "C:\\Users\\kit\\Temp");
        EXPECT_TRUE(GetTempFolder(temp));
        EXPECT_EQ(temp, "C:\\Users\\kit\\Temp");
    }
    test::WriteFile(dir / "machine.ini", "[env]\nSystemDrive = X:\n");
    test::ScopedMachine machine(dir.path());
    temp = "unchanged";
    EXPECT_FALSE(GetTempFolder(temp));
}

}  // namespace
}  // namespace orla
