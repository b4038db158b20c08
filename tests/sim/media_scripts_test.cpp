// The media creator's scripts, word for word, run by the command interpreter stand-in on a creator machine
// whose Temp folder holds a blank: what each leaves on the machine, and the error flag lines they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;
using orla::test::ReadFile;
using orla::test::ToolResult;

constexpr char kTemp[] = "C:\\Users\\Orla User\\AppData\\Local\\Temp";
constexpr char kProgram[] = "C:\\Program Files\\Kit\\Creator";

std::string Temp(const std::string& rest) { return std::string(kTemp) + rest; }
std::string Program(const std::string& rest) { return std::string(kProgram) + rest; }

// The error flag file's line for a failed step of UpdateBootImg.cmd.
std::string FlagLine(const std::string& step) {
    return "If %errorlevel%==1 ECHO " + step + " fail >> \"" + Program("\\01Error.FLG") + "\" \n";
}

const std::string kPreImgEnv =
    "MKDIR %SystemDrive%\\SOURCES\\ \n"
    "COPY F:\\SOURCES\\boot.WIM %SystemDrive%\\SOURCES\\boot_1.wim\n" +
    FlagLine("boot.wim -> boot_1.wim") + "RD /S /Q \"%Temp%\\MOUNT\"\n" + "MKDIR \"%Temp%\\MOUNT\"\n";
const std::string kRestoreBoot = "\"" + Program("\\RESTORE\\IMAGE.EXE") +
                                 "\" /restore %SystemDrive%\\SOURCES\\boot_1.wim \"%Temp%\\MOUNT\"";
const std::string kUpdateBootImg =
    "XCOPY \"" + Program("\\Restore\\*.*") + "\" \"%Temp%\\MOUNT\\Kola-Tool\" /S/E/Y/I/R\n" +
    FlagLine("UpdateBootImg.cmd") + "XCOPY \"" + Program("\\Script\\*.*") +
    "\" \"%Temp%\\MOUNT\\Kola-Tool\" /Y/I/R\n" + FlagLine("UpdateBootImg.cmd") + "XCOPY \"" +
    Program("\\LANG\\*.*") + "\" \"%Temp%\\MOUNT\\Kola-Tool\\LANG\" /Y/I/R\n" +
    FlagLine("UpdateBootImg.cmd") + "XCOPY \"" + Program("\\UPDATE\\*.*") +
    "\" \"%Temp%\\MOUNT\\Windows\\System32\" /Y/I/R\n" + FlagLine("UpdateBootImg.cmd") +
    "ECHO SET UP_SIZE=58000 >> \"%Temp%\\MOUNT\\Kola-Tool\\UpSize.cmd\"\n";
const std::string kCaptureBoot = "\"" + Program("\\RESTORE\\IMAGE.EXE") +
                                 "\" /Backup \"%Temp%\\MOUNT\" %SystemDrive%\\SOURCES\\BOOT.WIM /BOOT";
const std::string kFinishWithBootmgr =
    "XCOPY %SystemDrive%\\SOURCES\\BOOT.WIM E:\\SOURCES\\ /S/E/Y/I/R/Q \n"
    "XCOPY F:\\BOOT\\*.* E:\\BOOT\\ /S/E/Y/I/R \n"
    "XCOPY F:\\bootmgr E:\\ /Y/I/R/H\n"
    "ATTRIB -H -S E:\\bootmgr \n"
    "RD /S /Q \"%Temp%\\MOUNT\"\n";
const std::string kFinishWithBooMgr =
    "XCOPY %SystemDrive%\\SOURCES\\BOOT.WIM E:\\SOURCES\\ /S/E/Y/I/R/Q \n"
    "XCOPY F:\\BOOT\\*.* E:\\BOOT\\ /S/E/Y/I/R \n"
    "COPY F:\\boo.mgr E:\\bootmgr\n"
    "ATTRIB -H -S E:\\bootmgr \n"
    "RD /S /Q \"%Temp%\\MOUNT\"\n";
const std::string kMakeUserSel =
    "MKDIR E:\\PRELOAD \n"
    "ECHO FLAG > E:\\PRELOAD\\Mode_RP.FLG \n"
    "ECHO SSD+HDD > E:\\PRELOAD\\SSD.FLG \n"
    "ECHO Mavrel > E:\\PRELOAD\\Mark.MD5 \n";

class MediaScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        machine.Set(std::string("env.Temp=") + kTemp);
        fs::create_directories(HostPath(machine, kTemp));
    }

    // Writes the script into the Temp folder's 01Script and runs it as the creator does.
    ToolResult RunScript(const std::string& name, const std::string& text) const {
        WriteText(machine, Temp("\\01Script\\" + name), text);
        return machine.Run("cmd.exe /c \"" + Temp("\\01Script\\" + name) + "\"", kProgram);
    }

    fs::path At(const std::string& windowsPath) const { return HostPath(machine, windowsPath); }
    std::string Flag() const {
        return fs::exists(At(Program("\\01Error.FLG"))) ? ReadFile(At(Program("\\01Error.FLG"))) : "";
    }

    TestMachine machine{"creator"};
};

TEST_F(MediaScripts, PreImgEnvCopiesTheBootImageAndMakesAnEmptyWorkFolder) {
    WriteText(machine, Temp("\\MOUNT\\stale.txt"), "from an earlier run\n");
    for (int run = 0; run < 2; ++run) {  // the second finds SOURCES there already
        SCOPED_TRACE(run);
        const ToolResult result = RunScript("PreImgEnv.cmd", kPreImgEnv);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_EQ(ReadFile(At("C:\\SOURCES\\boot_1.wim")), ReadFile(At("F:\\SOURCES\\boot.wim")));
        EXPECT_TRUE(fs::is_directory(At(Temp("\\MOUNT"))));
        EXPECT_TRUE(fs::is_empty(At(Temp("\\MOUNT"))));
        EXPECT_EQ(Flag(), "");
    }
    // Without a work folder RD only complains; MKDIR still makes it.
    fs::remove_all(At(Temp("\\MOUNT")));
    EXPECT_EQ(RunScript("PreImgEnv.cmd", kPreImgEnv).exitCode, 0);
    EXPECT_TRUE(fs::is_directory(At(Temp("\\MOUNT"))));
}

// "->" in the flag line is a redirection too: the interpreter makes an empty boot_1.wim in the current
// folder, and the last redirection of the line takes the text.
TEST_F(MediaScripts, PreImgEnvFlagsAMissingBootImage) {
    fs::remove(At("F:\\SOURCES\\boot.wim"));
    const ToolResult result = RunScript("PreImgEnv.cmd", kPreImgEnv);
    EXPECT_NE(result.err.find("The system cannot find the file specified."), std::string::npos);
    EXPECT_EQ(Flag(), "boot.wim - fail  \r\n");
    EXPECT_EQ(ReadFile(At(Program("\\boot_1.wim"))), "");
    EXPECT_FALSE(fs::exists(At("C:\\SOURCES\\boot_1.wim")));
}

// The boot image goes through the imaging tool and back: unpacked, changed, captured as the boot image of a
// new WIM whose programs still run once it is applied again.
TEST_F(MediaScripts, RestoreBootThenCaptureBoot) {
    ASSERT_EQ(RunScript("PreImgEnv.cmd", kPreImgEnv).exitCode, 0);
    const ToolResult restored = RunScript("RestoreBoot.cmd", kRestoreBoot);
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_NE(restored.out.find("Image, 100%, Restore Processing\r\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(At(Temp("\\MOUNT\\Windows\\System32"))));

    WriteText(machine, Temp("\\MOUNT\\Kola-Tool\\UpSize.cmd"), "SET UP_SIZE=58000 \n");
    fs::copy_file(At("C:\\Windows\\System32\\cmd.exe"), At(Temp("\\MOUNT\\Kola-Tool\\cmd.exe")));
    const ToolResult captured = RunScript("CaptureBoot.cmd", kCaptureBoot);
    ASSERT_EQ(captured.exitCode, 0) << captured.err;
    EXPECT_NE(captured.out.find("Success. refName=BOOT\r\n"), std::string::npos) << captured.out;
    EXPECT_NE(captured.out.find("Image, 100%, Backup Processing\r\n"), std::string::npos);
    ASSERT_EQ(machine.Run("Image.exe /restore C:\\SOURCES\\BOOT.WIM C:\\Again").exitCode, 0);
    EXPECT_EQ(ReadFile(At("C:\\Again\\Kola-Tool\\UpSize.cmd")), "SET UP_SIZE=58000 \r\n");
    const ToolResult ran = machine.Run("C:\\Again\\Kola-Tool\\cmd.exe /c EXIT 7");
    EXPECT_EQ(ran.exitCode, 7) << ran.err;
}

TEST_F(MediaScripts, UpdateBootImgFillsTheWorkFolder) {
    WriteText(machine, Program("\\Restore\\Lang\\en-US.lng"), "lang\n");
    WriteText(machine, Program("\\Script\\RunTK2.cmd"), "script\n");
    WriteText(machine, Program("\\LANG\\de-DE.lng"), "de\n");
    WriteText(machine, Program("\\UPDATE\\fix.dll"), "fix\n");
    fs::create_directories(At(Temp("\\MOUNT\\Windows\\System32")));
    const ToolResult result = RunScript("UpdateBootImg.cmd", kUpdateBootImg);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(Flag(), "");
    EXPECT_TRUE(fs::exists(At(Temp("\\MOUNT\\Kola-Tool\\Image.exe"))));
    EXPECT_EQ(ReadFile(At(Temp("\\MOUNT\\Kola-Tool\\Lang\\en-US.lng"))), "lang\r\n");
    EXPECT_EQ(ReadFile(At(Temp("\\MOUNT\\Kola-Tool\\RunTK2.cmd"))), "script\r\n");
    // LANG lands in the Lang folder the Restore copy made: names differing in case only are one folder.
    EXPECT_EQ(ReadFile(At(Temp("\\MOUNT\\Kola-Tool\\Lang\\de-DE.lng"))), "de\r\n");
    EXPECT_EQ(ReadFile(At(Temp("\\MOUNT\\Windows\\System32\\fix.dll"))), "fix\r\n");
    EXPECT_EQ(ReadFile(At(Temp("\\MOUNT\\Kola-Tool\\UpSize.cmd"))), "SET UP_SIZE=58000 \r\n");
}

// A pattern that matches no file exits 1 and the flag line fires; a missing folder exits 4, which the script
// does not catch.
TEST_F(MediaScripts, UpdateBootImgFlagsOnlyAnEmptySource) {
    const struct {
        const char* what;
        bool restoreFolder;  // the Restore folder is there, but empty
        std::string flag;
    } cases[] = {
        {"empty folders", true, "UpdateBootImg.cmd fail  \r\n"},
        {"missing folders", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(At(Program("\\Restore")));
        fs::remove_all(At(Temp("\\MOUNT")));
        fs::remove(At(Program("\\01Error.FLG")));
        if (c.restoreFolder) fs::create_directories(At(Program("\\Restore")));
        WriteText(machine, Program("\\Script\\RunTK2.cmd"), "script\n");
        WriteText(machine, Program("\\LANG\\de-DE.lng"), "de\n");
        WriteText(machine, Program("\\UPDATE\\fix.dll"), "fix\n");
        RunScript("UpdateBootImg.cmd", kUpdateBootImg);
        EXPECT_EQ(Flag(), c.flag);
        EXPECT_EQ(ReadFile(At(Temp("\\MOUNT\\Kola-Tool\\RunTK2.cmd"))), "script\r\n");
        const ToolResult alone =
            machine.Run("xcopy.exe \"" + Program("\\Restore\\*.*") + "\" C:\\Out /S/E/Y/I/R");
        EXPECT_EQ(alone.exitCode, c.restoreFolder ? 1 : 4) << alone.out;
    }
}

TEST_F(MediaScripts, FinshBootImgPutsTheBootFilesOnTheStick) {
    WriteText(machine, "C:\\SOURCES\\BOOT.WIM", "boot image\n");
    WriteText(machine, "F:\\BOOT\\Fonts\\a.ttf", "font\n");
    const struct {
        const char* what;
        const std::string* script;
        std::string bootmgr;
    } cases[] = {
        {"bootmgr", &kFinishWithBootmgr, "boot manager\r\n"},
        {"boo.mgr", &kFinishWithBooMgr, "renamed manager\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(At("E:\\"));
        fs::create_directories(At("E:\\"));
        WriteText(machine, Temp("\\MOUNT\\x.txt"), "x\n");
        if (c.script == &kFinishWithBooMgr) {
            fs::remove(At("F:\\bootmgr"));
            WriteText(machine, "F:\\boo.mgr", "renamed manager\n");
        }
        const ToolResult result = RunScript("FinshBootImg.cmd", *c.script);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_EQ(ReadFile(At("E:\\SOURCES\\BOOT.WIM")), "boot image\r\n");
        EXPECT_EQ(ReadFile(At("E:\\BOOT\\BCD")), "boot configuration\r\n");
        EXPECT_EQ(ReadFile(At("E:\\BOOT\\Fonts\\a.ttf")), "font\r\n");
        EXPECT_EQ(ReadFile(At("E:\\bootmgr")), c.bootmgr);
        orla::test::ScopedMachine scoped(machine.folder());
        Result<unsigned> attributes = GetAttributes("E:\\bootmgr");
        ASSERT_TRUE(attributes);
        EXPECT_EQ(*attributes & (attrib::kHidden | attrib::kSystem), 0u);
        EXPECT_FALSE(fs::exists(At(Temp("\\MOUNT"))));
    }
}

TEST_F(MediaScripts, MakeUserSelWritesTheFlags) {
    const ToolResult result = RunScript("MakeUserSel.cmd", kMakeUserSel);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(At("E:\\PRELOAD\\Mode_RP.FLG")), "FLAG  \r\n");
    EXPECT_EQ(ReadFile(At("E:\\PRELOAD\\SSD.FLG")), "SSD+HDD  \r\n");
    EXPECT_EQ(ReadFile(At("E:\\PRELOAD\\Mark.MD5")), "Mavrel  \r\n");
}

TEST_F(MediaScripts, CleanUpRemovesTheScriptFolder) {
    WriteText(machine, Temp("\\01Script\\a.cmd"), "x\n");
    ToolResult cleaned = machine.Run("Cmd /c RD /S /Q \"" + Temp("\\01Script") + "\"", kProgram);
    EXPECT_EQ(cleaned.exitCode, 0) << cleaned.err;
    EXPECT_FALSE(fs::exists(At(Temp("\\01Script"))));
}

// The start-up copy of the disc's mark: with a disc in G:, and with the empty root the creator writes when
// there is none (the path then names the current drive's root, where no mark lies).
TEST_F(MediaScripts, StartUpCopiesTheDiscsMark) {
    const struct {
        const char* root;
        int exitCode;
        bool copied;
    } cases[] = {{"G:", 0, true}, {"", 4, false}};
    machine.Set("drive.G.media=1");
    WriteText(machine, "G:\\PRELOAD\\MARK.MD5", "Mavrel\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        fs::remove(At("C:\\MARK.MD5"));
        const ToolResult result = machine.Run(
            std::string("cmd.exe /c XCOPY /Y/I/R ") + c.root + "\\PRELOAD\\MARK.MD5 %SystemDrive%\\",
            kProgram);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        EXPECT_EQ(fs::exists(At("C:\\MARK.MD5")), c.copied);
    }
}

}  // namespace
}  // namespace orla::sim::test
