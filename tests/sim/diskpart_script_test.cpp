// The partitioning tool's script reader: which commands a script's text holds, and where it stops.
#include <gtest/gtest.h>

#include <string>

#include "sim/wintools/DiskpartScript.h"

namespace orla::sim {
namespace {

// Turns one command into a short string, so a whole script can be compared as one line. kNames is
// indexed by the verb's integer value, so its order must follow DiskpartVerb's enumerators.
std::string Describe(const DiskpartCommand& command) {
    static const char* const kNames[] = {"SelectDisk", "SelectPartition", "SelectVolume", "Clean",  "Create",
                                         "Format",     "Assign",          "Remove",       "Active", "Exit"};
    std::string text = kNames[static_cast<int>(command.verb)];
    // A volume given by number gets "#", so "select volume 2" reads "SelectVolume #2" while
    // "SELECT VOLUME z:\" reads "SelectVolume Z".
    if (command.number)
        text += (command.verb == DiskpartVerb::SelectVolume ? " #" : " ") + std::to_string(*command.number);
    if (command.letter) text += std::string(" ") + *command.letter;
    // FORMAT always shows its file system and quoted label. A missing label shows as "", and a
    // FORMAT without FS shows NTFS, as the cases expect.
    if (command.verb == DiskpartVerb::Format) text += " " + command.fileSystem + " \"" + command.label + "\"";
    return text;
}

// The commands joined by "; ", then "! " and the error's first line when there is one.
std::string Describe(const DiskpartScript& script) {
    std::string text;
    for (const DiskpartCommand& command : script.commands)
        text += (text.empty() ? "" : "; ") + Describe(command);
    // Only the error's first message line is shown. It follows the commands read before it, or
    // stands alone when the bad line came first.
    if (script.error) text += (text.empty() ? "! " : "; ! ") + script.error->message.front();
    return text;
}

struct ScriptCase {
    std::string text;
    std::string commands;
};

TEST(DiskpartScript, ReadsTheCommandsOfAScript) {
    // Among the restore's forms, "SIZE==400" reads as 400, and "SELECT VOLUME=L" selects by
    // letter. Keywords may be shortened to three letters or more. Volume letters lose their colon
    // or ":\" and are upper-cased.
    const ScriptCase cases[] = {
        // The restore's scripts as it writes them.
        {"SELECT DISK 0\r\nCLEAN\r\nEXIT\r\n", "SelectDisk 0; Clean; Exit"},
        {"SELECT DISK 1\r\nCREATE PARTITION PRIMARY SIZE=58000\r\nFORMAT FS=NTFS QUICK OVERRIDE\r\n"
         "ASSIGN LETTER=Z\r\nSELECT PARTITION 1\r\nACTIVE\r\nEXIT\r\n",
         "SelectDisk 1; Create 58000; Format NTFS \"\"; Assign Z; SelectPartition 1; Active; Exit"},
        {"SELECT DISK 0\r\nCREATE PARTITION PRIMARY SIZE==400\r\nFORMAT FS=FAT32 LABEL=\"SDV\" QUICK\r\n"
         "ASSIGN LETTER=L\r\nSELECT VOLUME=L\r\nACTIVE\r\nEXIT\r\n",
         "SelectDisk 0; Create 400; Format FAT32 \"SDV\"; Assign L; SelectVolume L; Active; Exit"},
        {"SELECT DISK 0\nSELECT VOL E:\nFORMAT FS=NTFS QUICK OVERRIDE\nACTIVE\nEXIT\n",
         "SelectDisk 0; SelectVolume E; Format NTFS \"\"; Active; Exit"},
        // Keywords in any case and shortened to three letters or more; both forms of SELECT.
        {"sel dis=3\nSelect Partition=2\nselect volume 2\nSELECT VOLUME z:\\\nsel vol=c",
         "SelectDisk 3; SelectPartition 2; SelectVolume #2; SelectVolume Z; SelectVolume C"},
        {"cre par pri\ncreate partition primary size=1\nform fs=fat32 label=\"My Disk\" quick override",
         "Create; Create 1; Format FAT32 \"My Disk\""},
        {"FORMAT\nFORMAT LABEL=a=b\nFORMAT LABEL=\"\" FS=ntfs",
         "Format NTFS \"\"; Format NTFS \"a=b\"; Format NTFS \"\""},
        {"assign\nassign letter=z:\nremo letter=Q\nREMOVE\nact",
         "Assign; Assign Z; Remove Q; Remove; Active"},
        // Blank lines, REM lines, blanks and tabs around words, a last line without its end.
        {"\r\n  \t\r\nREM SELECT DISK 9\nrem\n\t SELECT \t DISK  0  \r\nCLEAN", "SelectDisk 0; Clean"},
        // A lone CR inside a line is a blank.
        {"SELECT\rDISK 0\n", "SelectDisk 0"},
        // Nothing after EXIT is read, not even a line that is no command.
        {"CLEAN\nEXIT\nFROB\nCLEAN\n", "Clean; Exit"},
        {"", ""},
        // A label as long as each file system allows.
        {"FORMAT FS=FAT32 LABEL=ABCDEFGHIJK\nFORMAT LABEL=" + std::string(32, 'N') +
             "\nFORMAT FS=FAT32 LABEL=\"\xC3\xA9t\xC3\xA9\"",
         "Format FAT32 \"ABCDEFGHIJK\"; Format NTFS \"" + std::string(32, 'N') +
             "\"; Format FAT32 \"\xC3\xA9t\xC3\xA9\""},
        // The longest line read.
        {"REM " + std::string(kLongestScriptLine - 4, 'x') + "\r\nCLEAN", "Clean"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(Describe(ParseDiskpartScript(c.text)), c.commands) << c.text;
}

TEST(DiskpartScript, StopsAtTheFirstLineThatIsNoCommand) {
    const std::string bad = "The arguments specified for the command on line 1 are not valid.";
    // A command word under three letters ("SE") or longer than the keyword ("SELECTED") is
    // unknown. A short sub-keyword ("DI") is a bad argument instead. Control bytes in the quoted
    // word are escaped. Repeated or unknown options, zero, negative or too large numbers, and
    // labels over the limit all give the arguments error.
    const ScriptCase cases[] = {
        {"FROB", "! The command \"FROB\" on line 1 is not known to DiskPart."},
        {"SE DISK 0", "! The command \"SE\" on line 1 is not known to DiskPart."},
        {"SELECTED DISK 0", "! The command \"SELECTED\" on line 1 is not known to DiskPart."},
        {"\x01\x02 x", "! The command \"\\x01\\x02\" on line 1 is not known to DiskPart."},
        {"SELECT", "! " + bad},
        {"SELECT DISK", "! " + bad},
        {"SELECT DISK x", "! " + bad},
        {"SELECT DISK -1", "! " + bad},
        {"SELECT DISK 0 1", "! " + bad},
        {"SELECT DISK=0 1", "! " + bad},
        {"SELECT DI 0", "! " + bad},
        {"SELECT PARTITION C", "! " + bad},
        {"SELECT VOLUME ZZ", "! " + bad},
        {"SELECT VOLUME Z:x", "! " + bad},
        {"SELECT DISK 99999999999999999999999", "! " + bad},
        {"CLEAN ALL", "! " + bad},
        {"CLEAN=1", "! " + bad},
        {"CREATE", "! " + bad},
        {"CREATE PARTITION EXTENDED", "! " + bad},
        {"CREATE VOLUME PRIMARY", "! " + bad},
        {"CREATE PARTITION PRIMARY SIZE=0", "! " + bad},
        {"CREATE PARTITION PRIMARY SIZE=abc", "! " + bad},
        {"CREATE PARTITION PRIMARY SIZE=-5", "! " + bad},
        {"CREATE PARTITION PRIMARY SIZE", "! " + bad},
        {"CREATE PARTITION PRIMARY SIZE=1 SIZE=2", "! " + bad},
        {"CREATE PARTITION PRIMARY OFFSET=1024", "! " + bad},
        {"FORMAT FS=EXFAT", "! " + bad},
        {"FORMAT FS", "! " + bad},
        {"FORMAT QUICK=1", "! " + bad},
        {"FORMAT QUICK QUICK", "! " + bad},
        {"FORMAT FS=FAT32 LABEL=ABCDEFGHIJKL", "! " + bad},
        {"FORMAT LABEL=" + std::string(33, 'N'), "! " + bad},
        {"FORMAT LABEL=\"a\tb\"", "! " + bad},
        // Bytes that continue no character count one each.
        {"FORMAT FS=FAT32 LABEL=" + std::string(12, '\x90'), "! " + bad},
        {"ASSIGN LETTER=1", "! " + bad},
        {"ASSIGN LETTER=", "! " + bad},
        {"ASSIGN MOUNT=C:\\mnt", "! " + bad},
        {"ASSIGN LETTER=Z NOERR", "! " + bad},
        {"REMOVE ALL", "! " + bad},
        {"ACTIVE NOW", "! " + bad},
        {"EXIT 0", "! " + bad},
        {std::string(kLongestScriptLine + 1, 'x'),
         "! Line 1 is longer than 1024 characters; DiskPart reads no such line."},
        // The commands before the bad line stay; nothing after it is read.
        {"SELECT DISK 0\r\n\r\nREM\r\nFROB\r\nCLEAN\r\n",
         "SelectDisk 0; ! The command \"FROB\" on line 4 is not known to DiskPart."},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(Describe(ParseDiskpartScript(c.text)), c.commands) << c.text;
}

TEST(DiskpartScript, ErrorsCarryTheirLineAndTheCommandsSyntax) {
    const DiskpartScript script = ParseDiskpartScript("SELECT DISK 0\nREM\n\nFORMAT FS=FAT\nCLEAN\n");
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, 4);
    EXPECT_EQ(
        script.error->message,
        (std::vector<std::string>{
            "The arguments specified for the command on line 4 are not valid.",
            "Syntax: FORMAT [FS=NTFS|FAT32] [LABEL=\"<label>\"] [QUICK] [OVERRIDE]",
            "A label holds at most 32 characters for NTFS and 11 for FAT32, and no control characters."}));
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].line, 1);
    const DiskpartScript unknown = ParseDiskpartScript("FROB");
    ASSERT_TRUE(unknown.error);
    // An unknown command has two message lines: the error and the list of commands the tool runs.
    // An argument error has three: the error, the syntax and the rule for labels.
    EXPECT_EQ(unknown.error->message.size(), 2u);
    EXPECT_EQ(unknown.error->message[1],
              "DiskPart runs ACTIVE, ASSIGN, CLEAN, CREATE PARTITION PRIMARY, EXIT, FORMAT, REM, REMOVE and "
              "SELECT.");
}

}  // namespace
}  // namespace orla::sim
