// The creator's script texts and command lines, byte for byte: CR LF line ends, the blanks the lines end
// with, quotes around every path in the program folder or the Temp folder (which may hold blanks).
#include <gtest/gtest.h>

#include <string>

#include "creator/CreatorScripts.h"

using namespace mediant;

namespace {

// Both folders hold blanks, so each expected text shows exactly where quotes are needed.
constexpr const char* P = "C:\\Program Files\\Kit\\Creator";
constexpr const char* T = "C:\\Users\\Orla User\\AppData\\Local\\Temp";

// One named comparison; the name marks which case a mismatch belongs to.
struct Case {
    const char* name;
    std::string actual;
    std::string expected;
};

void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace

TEST(CreatorScriptsTest, ScriptTextsAreExact) {
    // Each XCOPY in UpdateBootImg is followed by this check, which appends the script's name to
    // the error flag in the program folder; note the blank before CR LF.
    const std::string onUpdateError =
        "If %errorlevel%==1 ECHO UpdateBootImg.cmd fail >> \"C:\\Program Files\\Kit\\Creator\\01Error.FLG\" "
        "\r\n";
    // The expected UpdateBootImg text for a tools folder (Restore or Restore64) and a size text:
    // four XCOPY lines, each with its check, then the UP_SIZE line.
    const auto update = [&](const char* tools, const char* size) {
        return std::string("XCOPY \"C:\\Program Files\\Kit\\Creator\\") + tools +
               "\\*.*\" \"%Temp%\\MOUNT\\Kola-Tool\" /S/E/Y/I/R\r\n" + onUpdateError +
               "XCOPY \"C:\\Program Files\\Kit\\Creator\\Script\\*.*\" \"%Temp%\\MOUNT\\Kola-Tool\" "
               "/Y/I/R\r\n" +
               onUpdateError +
               "XCOPY \"C:\\Program Files\\Kit\\Creator\\LANG\\*.*\" \"%Temp%\\MOUNT\\Kola-Tool\\LANG\" "
               "/Y/I/R\r\n" +
               onUpdateError +
               "XCOPY \"C:\\Program Files\\Kit\\Creator\\UPDATE\\*.*\" \"%Temp%\\MOUNT\\Windows\\System32\" "
               "/Y/I/R\r\n" +
               onUpdateError + "ECHO SET UP_SIZE=" + size +
               " >> \"%Temp%\\MOUNT\\Kola-Tool\\UpSize.cmd\"\r\n";
    };
    // FinshBootImg always copies the system drive's BOOT.WIM and the tools root's BOOT folder
    // first, and ends by clearing bootmgr's hidden and system attributes and removing MOUNT; only
    // the bootmgr line between varies.
    const std::string finishHead =
        "XCOPY %SystemDrive%\\SOURCES\\BOOT.WIM E:\\SOURCES\\ /S/E/Y/I/R/Q \r\n"
        "XCOPY F:\\BOOT\\*.* E:\\BOOT\\ /S/E/Y/I/R \r\n";
    const std::string finishTail = "ATTRIB -H -S E:\\bootmgr \r\nRD /S /Q \"%Temp%\\MOUNT\"\r\n";
    // Worked sizes: 0 gives the default 58000; (1<<32)+7 keeps the low word 7; 0xFFFFFFFF read as
    // a signed 32-bit value is -1; 1<<32 has a zero low word yet writes 0, so only a size of
    // exactly 0 takes the default. RestoreBoot and CaptureBoot end without CR LF.
    ExpectAll({
        {"FormatUFD", FormatUfdScript("E:"),
         "SELECT DISK 0\r\nSELECT VOL E:\r\nFORMAT FS=NTFS QUICK OVERRIDE\r\nACTIVE\r\nEXIT\r\n"},
        {"PreImgEnv", PreImgEnvScript("F:", P),
         "MKDIR %SystemDrive%\\SOURCES\\ \r\n"
         "COPY F:\\SOURCES\\boot.WIM %SystemDrive%\\SOURCES\\boot_1.wim\r\n"
         "If %errorlevel%==1 ECHO boot.wim -> boot_1.wim fail >> \"C:\\Program "
         "Files\\Kit\\Creator\\01Error.FLG\" "
         "\r\n"
         "RD /S /Q \"%Temp%\\MOUNT\"\r\n"
         "MKDIR \"%Temp%\\MOUNT\"\r\n"},
        {"RestoreBoot, no line end", RestoreBootScript(P),
         "\"C:\\Program Files\\Kit\\Creator\\RESTORE\\IMAGE.EXE\" /restore "
         "%SystemDrive%\\SOURCES\\boot_1.wim "
         "\"%Temp%\\MOUNT\""},
        {"UpdateBootImg 32-bit", UpdateBootImgScript(P, false, 0), update("Restore", "58000")},
        {"UpdateBootImg 64-bit", UpdateBootImgScript(P, true, 0), update("Restore64", "58000")},
        {"UpdateBootImg given size", UpdateBootImgScript(P, false, 120000), update("Restore", "120000")},
        // Only the low 32 bits were ever written, as a signed number.
        {"UpdateBootImg size beyond 32 bits", UpdateBootImgScript(P, false, (1LL << 32) + 7),
         update("Restore", "7")},
        {"UpdateBootImg size with bit 31", UpdateBootImgScript(P, false, 0xFFFFFFFFLL),
         update("Restore", "-1")},
        {"UpdateBootImg low bits zero", UpdateBootImgScript(P, false, 1LL << 32), update("Restore", "0")},
        {"CaptureBoot, no line end", CaptureBootScript(P),
         "\"C:\\Program Files\\Kit\\Creator\\RESTORE\\IMAGE.EXE\" /Backup \"%Temp%\\MOUNT\" "
         "%SystemDrive%\\SOURCES\\BOOT.WIM /BOOT"},
        {"FinshBootImg with bootmgr", FinshBootImgScript("F:", "E:", true),
         finishHead + "XCOPY F:\\bootmgr E:\\ /Y/I/R/H\r\n" + finishTail},
        {"FinshBootImg with boo.mgr", FinshBootImgScript("F:", "E:", false),
         finishHead + "COPY F:\\boo.mgr E:\\bootmgr\r\n" + finishTail},
    });
}

// MakeUserSel always makes PRELOAD and writes Mark.MD5; Mode_ follows the kind (1 RP, 2 UCRD, 3
// SSRD, 0 RP), and SSD.FLG appears only in the kind 1 cases whose source and tools roots differ as
// strings.
TEST(CreatorScriptsTest, MediaFlagsFollowTheSourceKindAndTheToolsPartition) {
    const std::string head = "MKDIR E:\\PRELOAD \r\n";
    const std::string ssd = "ECHO SSD+HDD > E:\\PRELOAD\\SSD.FLG \r\n";
    const std::string mark = "ECHO Mavrel > E:\\PRELOAD\\Mark.MD5 \r\n";
    const auto mode = [](const char* m) {
        return std::string("ECHO FLAG > E:\\PRELOAD\\Mode_") + m + ".FLG \r\n";
    };
    ExpectAll({
        {"partition, tools apart", MakeUserSelScript("D:", "F:", "E:", 1), head + mode("RP") + ssd + mark},
        {"partition, tools together", MakeUserSelScript("D:", "D:", "E:", 1), head + mode("RP") + mark},
        // The roots are compared as written: another case is another root.
        {"partition, roots differ in case", MakeUserSelScript("D:", "d:", "E:", 1),
         head + mode("RP") + ssd + mark},
        {"disc, tools apart", MakeUserSelScript("G:", "F:", "E:", 2), head + mode("UCRD") + mark},
        {"service, tools apart", MakeUserSelScript("G:", "F:", "E:", 3), head + mode("SSRD") + mark},
        {"unknown kind", MakeUserSelScript("D:", "D:", "E:", 0), head + mode("RP") + mark},
    });
}

// DISKPART, the script command and both folder commands quote their paths; the checksum copy and
// the eject tool path are left unquoted, and an empty disc root yields a path starting at the
// current drive's root.
TEST(CreatorScriptsTest, CommandLinesAreExact) {
    const std::string script = ScriptPath(T, kFormatUfdName);
    ExpectAll({
        {"script path", script, "C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\\FormatUFD.sp"},
        {"diskpart", DiskpartCommand(script),
         "DISKPART /S \"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\\FormatUFD.sp\""},
        {"script command", QuotedCommand(ScriptPath(T, kPreImgEnvName)),
         "\"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\\PreImgEnv.cmd\""},
        {"start-up copy", CopyChecksumsCommand("G:"), "XCOPY /Y/I/R G:\\PRELOAD\\MARK.MD5 %SystemDrive%\\"},
        {"start-up copy without disc", CopyChecksumsCommand(""),
         "XCOPY /Y/I/R \\PRELOAD\\MARK.MD5 %SystemDrive%\\"},
        {"eject", EjectCommand(P), "C:\\Program Files\\Kit\\Creator\\Restore\\EjectOdd.exe"},
        {"eject parameters", EjectParameters("D:"), "/driver D:"},
        {"make script folder", std::string(kMakeScriptFolderProgram) + " " + MakeScriptFolderParameters(T),
         "Cmd.exe /c MKDIR \"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\""},
        {"remove script folder",
         std::string(kRemoveScriptFolderProgram) + " " + RemoveScriptFolderParameters(T),
         "Cmd /c RD /S /Q \"C:\\Users\\Orla User\\AppData\\Local\\Temp\\01Script\""},
        {"error flag", ErrorFlagPath(P), "C:\\Program Files\\Kit\\Creator\\01Error.FLG"},
    });
}
