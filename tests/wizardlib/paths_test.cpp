// The shared path helpers: the running program's folder and %Temp%.
#include <gtest/gtest.h>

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

TEST(OrlaPathsTest, ModuleFolderIsTheProgramsFolderInTheMachine) {
    test::TempDir dir;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    test::WriteFile(dir / "machine.ini",
                    "[drive.P]\npath = " + self.parent_path().parent_path().string() + "\n");
    test::ScopedMachine machine(dir.path());
    std::string folder;
    EXPECT_TRUE(GetModuleFolder(folder));
    EXPECT_EQ(folder, "P:\\" + self.parent_path().filename().string());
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
