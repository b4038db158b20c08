// Revald itself on a machine: the start-up commands in their order, then the wizard, which the autopilot
// ends; with and without a recovery stick.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

using namespace orla::test;

namespace {

// Revald in the tools folder with the driver loader, the copy command and the script host replaced by
// programs that only note their command lines, in the order they ran.
class StartupMachine {
  public:
    StartupMachine() : machine_("restore", {"--languages", "en-US", "--wim-mb", "1"}) {
        machine_.Install("Revald", "X:\\KOLA-TOOL\\Revald.exe");
        for (const char* tool : {"drvload", "xcopy", "cscript"})
            WriteScriptProgram(
                machine_.Drive('X') / "Windows/System32" / (std::string(tool) + ".exe"),
                "printf '%s\\n' \"" + std::string(tool) + " $*\" >> '" + Calls().string() + "'\n");
        WriteFile(scratch_ / "pilot.txt", "page 5001\nclick cancel\n");
    }

    const TestMachine& Machine() const { return machine_; }
    std::filesystem::path Calls() const { return machine_.folder().parent_path() / "calls.txt"; }

    ToolResult Run() const {
        RunOptions options;
        options.env = {{"ORLA_AUTOPILOT", (scratch_ / "pilot.txt").string()},
                       {"QT_QPA_PLATFORM", "offscreen"}};
        return RunBuilt("orla-machine",
                        {"run", machine_.folder().string(), "--", "X:\\KOLA-TOOL\\Revald.exe"}, options);
    }

  private:
    TestMachine machine_;
    TempDir scratch_;
};

}  // namespace

TEST(RevaldStartupTest, TheDriverLoadsAndTheToolsAreCopiedBeforeTheWizardOpens) {
    struct Case {
        const char* name;
        bool stick;
        const char* copy;
    } cases[] = {
        {"with the recovery stick", true, "xcopy /S/E/Y/I/R E:\\TOOL X:\\KOLA-TOOL"},
        // Without media the copy names the TOOL folder of the current drive, and the wizard still opens.
        {"without media", false, "xcopy /S/E/Y/I/R \\TOOL X:\\KOLA-TOOL"},
    };
    for (const Case& c : cases) {
        StartupMachine machine;
        if (!c.stick) std::filesystem::remove(machine.Machine().Drive('E') / "PRELOAD/MARK.MD5");
        const ToolResult run = machine.Run();
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(ReadFile(machine.Calls()), std::string("drvload X:\\Windows\\inf\\battery.inf\n") + c.copy +
                                                 "\ncscript X:\\KOLA-TOOL\\MBRINST.VBS\n")
            << c.name;
        const std::string log = ReadFile(machine.Machine().Drive('X') / "SSRD.Log");
        EXPECT_NE(log.find("Create welcome page."), std::string::npos) << c.name;
        EXPECT_NE(log.find("Cancel/Finish button is pressed."), std::string::npos) << c.name;
        // Neither the start-up nor the disk detection writes to the log.
        EXPECT_EQ(log.find("Vantor Phase"), std::string::npos) << c.name;
    }
}
