// The restore's script files and command lines, byte for byte.
#include <gtest/gtest.h>

#include "restore/RestoreScripts.h"

using namespace revald;

// Each row's three flags are the ones the failure message prints: isHddSwap, has1stSsd, has2ndHdd.
// With the first flag set the system disk is 1, otherwise 0. A second CLEAN runs only when the
// other two flags are both set. So {0,1,1} cleans disk 0 then disk 1, while {1,1,0} cleans disk 1
// alone.
TEST(RestoreScriptsTest, DiskCleanSelectsTheSystemDiskAndTheOtherOnlyBesideASolidStateSystemDisk) {
    struct Case {
        DiskFlags disks;
        // The exact expected script: every line ends in CR LF, and EXIT always comes last.
        const char* bytes;
    } cases[] = {
        {{0, 0, 0}, "SELECT DISK 0\r\nCLEAN\r\nEXIT\r\n"},
        {{1, 0, 0}, "SELECT DISK 1\r\nCLEAN\r\nEXIT\r\n"},
        {{0, 1, 0}, "SELECT DISK 0\r\nCLEAN\r\nEXIT\r\n"},
        {{0, 0, 1}, "SELECT DISK 0\r\nCLEAN\r\nEXIT\r\n"},
        {{1, 1, 0}, "SELECT DISK 1\r\nCLEAN\r\nEXIT\r\n"},
        {{0, 1, 1}, "SELECT DISK 0\r\nCLEAN\r\nSELECT DISK 1\r\nCLEAN\r\nEXIT\r\n"},
        {{1, 1, 1}, "SELECT DISK 1\r\nCLEAN\r\nSELECT DISK 0\r\nCLEAN\r\nEXIT\r\n"},
    };
    // The rows have no names, so the streamed flags are what identifies a failing row.
    for (const Case& c : cases)
        EXPECT_EQ(DiskCleanScript(c.disks), c.bytes)
            << c.disks.isHddSwap << c.disks.has1stSsd << c.disks.has2ndHdd;
}

// The size argument goes only into the SIZE= of the system disk; the other disk's partition has no
// size.
TEST(RestoreScriptsTest, UpCreationMakesZActiveOnTheSystemDiskAndOneDataPartitionOnTheOther) {
    const std::string system0 =
        "SELECT DISK 0\r\nCREATE PARTITION PRIMARY SIZE=58000\r\nFORMAT FS=NTFS QUICK OVERRIDE\r\n"
        "ASSIGN LETTER=Z\r\nSELECT PARTITION 1\r\nACTIVE\r\n";
    // The SIZE=200 here, against 58000 above, shows that the size is taken from the argument
    // rather than fixed.
    const std::string system1 =
        "SELECT DISK 1\r\nCREATE PARTITION PRIMARY SIZE=200\r\nFORMAT FS=NTFS QUICK OVERRIDE\r\n"
        "ASSIGN LETTER=Z\r\nSELECT PARTITION 1\r\nACTIVE\r\n";
    struct Case {
        DiskFlags disks;
        // Copied into CREATE PARTITION PRIMARY SIZE=, which diskpart reads as megabytes.
        long size;
        // The data partition has no SIZE and a bare ASSIGN, so diskpart gives it the rest of the
        // disk and the next free letter.
        std::string bytes;
    } cases[] = {
        {{0, 0, 0}, 58000, system0 + "EXIT\r\n"},
        {{0, 0, 1}, 58000, system0 + "EXIT\r\n"},
        {{0, 1, 1},
         58000,
         system0 + "SELECT DISK 1\r\nCREATE PARTITION PRIMARY\r\nFORMAT FS=NTFS QUICK "
                   "OVERRIDE\r\nASSIGN\r\nEXIT\r\n"},
        {{1, 1, 0}, 200, system1 + "EXIT\r\n"},
        {{1, 1, 1},
         200,
         system1 + "SELECT DISK 0\r\nCREATE PARTITION PRIMARY\r\nFORMAT FS=NTFS QUICK "
                   "OVERRIDE\r\nASSIGN\r\nEXIT\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpCreationScript(c.disks, c.size), c.bytes)
            << c.disks.isHddSwap << c.disks.has1stSsd << c.disks.has2ndHdd;
}

// These scripts take only a letter, and each one selects disk 0 whatever the disk flags are.
TEST(RestoreScriptsTest, SdvScriptsNameDiskZeroAndTheFreeLetter) {
    EXPECT_EQ(RmLetterSdvScript("D:"), "SELECT DISK 0\r\nSELECT VOLUME=D:\r\nASSIGN\r\nEXIT\r\n");
    // The letter is pasted in as given, colon included, both into ASSIGN LETTER= and into SELECT
    // VOLUME=.
    EXPECT_EQ(SdvCreationScript("C:"),
              "SELECT DISK 0\r\nCREATE PARTITION PRIMARY SIZE==400\r\nFORMAT FS=FAT32 LABEL=\"SDV\" QUICK\r\n"
              "ASSIGN LETTER=C:\r\nSELECT VOLUME=C:\r\nACTIVE\r\nEXIT\r\n");
    EXPECT_EQ(SdvFlagPath("D:"), "D:\\SDV.FLG");
    EXPECT_EQ(SdvFlagText(), "SDV partition\r\n");
}

// The first argument is the copy source and the second is the target. The last line's source is
// always X:\Kola-TOOL, whatever the arguments. bootmgr is a single file, so its line has no /S/E.
TEST(RestoreScriptsTest, CopySdvDataCopiesTheBootFilesAndTheToolsToTheLetter) {
    EXPECT_EQ(CopySdvDataScript("E:", "D:"),
              "XCOPY /S/E/Y/I/R E:\\BOOT D:\\BOOT\\\r\n"
              "XCOPY /S/E/Y/I/R E:\\EFI D:\\EFI\\\r\n"
              "XCOPY /S/E/Y/I/R E:\\SOURCES D:\\SOURCES\r\n"
              "XCOPY /Y/I/R E:\\bootmgr D:\\\r\n"
              "XCOPY /S/E/Y/I/R X:\\Kola-TOOL D:\\TOOL\r\n");
}

// Only the exact string "SSRD" keeps the script to its first line; any other mode, even an empty
// one, appends the four more lines.
TEST(RestoreScriptsTest, PatchHoldsTheRunTk2CopyOnlyOnSsrdMediaAndFourMoreLinesOtherwise) {
    // Every patch line ends in a blank before CR LF, and the expected text keeps that blank byte
    // for byte.
    const std::string first = "XCOPY /Y/I/R %SystemDrive%\\KOLA-TOOL\\RunTK2.cmd Z:\\SYSTEM.SAV\\bbv\\ \r\n";
    const std::string rest =
        "XCOPY /Y/I/R %SystemDrive%\\KOLA-TOOL\\MRKORLACD.vbs Z:\\SYSTEM.SAV\\UTIL\\ \r\n"
        "%SystemDrive%\\KOLA-TOOL\\RWINI.VBS write \"Z:\\SYSTEM.SAV\\UTIL\\PININST.INI\" Runthese "
        "\"CScript C:\\SYSTEM.SAV\\UTIL\\MRKORLACD.VBS|DIS_W64FR\" none \r\n"
        "ECHO RP > Z:\\SYSTEM.SAV\\UTIL\\RP.FLG \r\n"
        "ECHO DISABLE RP > Z:\\SYSTEM.SAV\\Flags\\RImage.flg \r\n";
    EXPECT_EQ(PatchScript("SSRD"), first);
    EXPECT_EQ(PatchScript("RP"), first + rest);
    EXPECT_EQ(PatchScript("UCRD"), first + rest);
    EXPECT_EQ(PatchScript(""), first + rest) << "media without a mode flag is not SSRD media";
}

TEST(RestoreScriptsTest, CommandLinesAsTheInterpreterGetsThem) {
    // Each pair holds the text the code builds and the exact line expected. Constants that come as
    // a command and its parameters are joined with one blank, as a caller would join them.
    const std::pair<std::string, std::string> cases[] = {
        {kLoadBatteryDriver, "DRVLOAD %SystemRoot%\\inf\\battery.inf"},
        {CopyToolsCommand("E:"), "XCOPY /S/E/Y/I/R E:\\TOOL %SystemDrive%\\KOLA-TOOL"},
        {CopyToolsCommand(""), "XCOPY /S/E/Y/I/R \\TOOL %SystemDrive%\\KOLA-TOOL"},
        {std::string(kDetectSwapCommand) + " " + kDetectSwapParameters,
         "CScript.exe %SystemDrive%\\KOLA-TOOL\\MBRINST.VBS"},
        {CleanDisksCommand(), "Diskpart /S X:\\DiskClean.sp"},
        {kFreeLetterZCommand, "Diskpart /s %SystemDrive%\\KOLA-TOOL\\RmLetterZ.sp"},
        {QuotedDiskpartCommand(kUpCreationPath), "DISKPART /S \"X:\\UpCreation.sp\""},
        {QuotedDiskpartCommand(kRmLetterSdvPath), "DISKPART /S \"X:\\RmLetterSDV.sp\""},
        {QuotedDiskpartCommand(kSdvCreationPath), "DISKPART /S \"X:\\SdvCreation.sp\""},
        {std::string(kApplyImageCommand) + " " + kApplyImageParameters,
         "%SystemDrive%\\KOLA-TOOL\\Image.exe /restore \"Z:\\System Recovery\\Preload\\BASE.WIM\" Z:\\ Z:\\ "
         "/REF"},
        {kServiceFlagCommand, "ECHO STUIA > Z:\\SYSTEM.SAV\\UTIL\\STUIA.FLG"},
        {UpSizeFilePath("E:"), "E:\\PRELOAD\\UPSIZE.cmd"},
        {WimSourcePattern("E:"), "E:\\PRELOAD\\*.WIM"},
    };
    // An empty source letter in CopyToolsCommand still leaves the backslash, so the path becomes
    // \TOOL on the current drive.
    for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
}
