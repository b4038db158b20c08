// cscript.exe on a machine: the tools' scripts by name, as the restore runs them, and what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sim/wintools/CscriptIniText.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;
using orla::test::ReadFile;
using orla::test::ToolResult;
using orla::test::WriteFile;

constexpr char kMbrinst[] = "cmd.exe /c CScript.exe %SystemDrive%\\KOLA-TOOL\\MBRINST.VBS";

// The tools folder as the restore copies it: the scripts are there, their text matters not.
class CscriptTest : public ::testing::Test {
  protected:
    // Each test gets a fresh fixture, so all three scripts are on X: before any run. Only
    // MBRINST.VBS and RWINI.VBS have handlers; OTHER.VBS exists so that a script that is found but
    // has no handler can be told apart from a missing one.
    CscriptTest() {
        for (const char* script : {"MBRINST.VBS", "RWINI.VBS", "OTHER.VBS"})
            WriteText(machine, std::string("X:\\KOLA-TOOL\\") + script, "' script\n");
    }
    // The host file behind X:\HD_SWAP.FLG, so the tests can check the flag with std::filesystem
    // directly instead of through the machine.
    fs::path Flag() const { return HostPath(machine, "X:\\HD_SWAP.FLG"); }
    // Every test starts from the "blank" template, so no flag, INI file or event carries over from
    // another test.
    TestMachine machine{"blank"};
};

TEST_F(CscriptTest, MbrinstFlagsASystemOnDiskOne) {
    // The cases share one machine and each Set stays in machine.ini, so their order matters. With
    // disk 1 first, the flag would already exist for the later cases, and the script never removes
    // it (see the next test).
    const struct {
        const char* setting;  // "" leaves the key out
        bool flagged;
    } cases[] = {{"", false}, {"system.system_disk=0", false}, {"system.system_disk=1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // An empty setting skips Set, so the first run sees no system_disk key at all and must
        // make no flag.
        if (*c.setting) machine.Set(c.setting);
        ToolResult result = machine.Run(kMbrinst);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(fs::exists(Flag()), c.flagged);
    }
    // Across the three runs only the disk-1 run logged anything, and it logged one line.
    EXPECT_EQ(machine.Events(), "cscript: MBRINST.VBS created X:\\HD_SWAP.FLG\n");
    // Run again, the flag is there already: nothing changes.
    EXPECT_EQ(machine.Run(kMbrinst).exitCode, 0);
    EXPECT_EQ(machine.Events(), "cscript: MBRINST.VBS created X:\\HD_SWAP.FLG\n");
}

// The script only makes the flag: a flag from an earlier run stays when the system disk is disk 0.
TEST_F(CscriptTest, MbrinstLeavesAnEarlierFlag) {
    // The flag is made on the host side before the run, as if an earlier restore had left it.
    WriteFile(Flag(), "");
    machine.Set("system.system_disk=0");
    EXPECT_EQ(machine.Run(kMbrinst).exitCode, 0);
    EXPECT_TRUE(fs::exists(Flag()));
}

TEST_F(CscriptTest, MbrinstRefusesASystemDiskThatIsNoDiskNumber) {
    // "2" is a number outside 0 and 1, "one" is not a number, and "-1" is negative. Each must exit
    // 1 with a CRLF-ended message that quotes the value as written.
    for (const char* value : {"2", "one", "-1"}) {
        machine.Set(std::string("system.system_disk=") + value);
        ToolResult result = machine.Run(kMbrinst);
        EXPECT_EQ(result.exitCode, 1) << value;
        EXPECT_EQ(result.err, std::string("cscript: MBRINST.VBS: machine.ini [system] system_disk = ") +
                                  value + " is not a disk number (0 or 1).\r\n");
    }
    EXPECT_FALSE(fs::exists(Flag()));
    EXPECT_EQ(machine.Events(), "");
}

// The line of the restore's patch script, run as a document through the interpreter.
TEST_F(CscriptTest, RwiniWritesTheEntryTheRestoreAsksFor) {
    // The script line names the .VBS file with no script-host prefix, so the interpreter has to
    // hand the document to the script host. The arguments run write FILE SECTION VALUE KEY, so
    // "none" is the key. The | inside the quotes is part of the value, not a pipe.
    WriteText(machine, "X:\\Pathch.cmd",
              "%SystemDrive%\\KOLA-TOOL\\RWINI.VBS write \"C:\\SYSTEM.SAV\\UTIL\\PININST.INI\" Runthese "
              "\"CScript C:\\SYSTEM.SAV\\UTIL\\MRKORLACD.VBS|DIS_W64FR\" none \n");
    ToolResult result = machine.Run("cmd.exe /c X:\\Pathch.cmd");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Section and entry are written with CRLF endings, and the value keeps its | and backslashes.
    EXPECT_EQ(ReadFile(HostPath(machine, "C:\\SYSTEM.SAV\\UTIL\\PININST.INI")),
              "[Runthese]\r\nnone=CScript C:\\SYSTEM.SAV\\UTIL\\MRKORLACD.VBS|DIS_W64FR\r\n");
    EXPECT_EQ(machine.Events(),
              "cscript: RWINI.VBS wrote [Runthese] none in C:\\SYSTEM.SAV\\UTIL\\PININST.INI\n");
}

TEST_F(CscriptTest, RwiniReplacesTheKeyAndKeepsTheRest) {
    // The file has a comment, another section that holds the same key, a section header in other
    // case, and a key with blanks around it. Only the entry under [RUNTHESE] may change.
    WriteFile(HostPath(machine, "C:\\P.INI"),
              "; kit\r\n[Other]\r\nnone=1\r\n[RUNTHESE]\r\n NONE = old\r\nx=2\r\n");
    ToolResult result =
        machine.Run("cscript.exe //Nologo //B X:\\KOLA-TOOL\\RWINI.VBS WRITE C:\\P.INI Runthese new none");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The entry is rewritten as the key was given, without the old blanks. The header keeps its
    // own case, and every other line stays as it was.
    EXPECT_EQ(ReadFile(HostPath(machine, "C:\\P.INI")),
              "; kit\r\n[Other]\r\nnone=1\r\n[RUNTHESE]\r\nnone=new\r\nx=2\r\n");
}

TEST_F(CscriptTest, RwiniWritesNothingOutsideTheMachine) {
    orla::test::TempDir outside;
    // A folder inside the machine that is really a symlink to a host directory. Writing through it
    // must be refused.
    fs::create_directory_symlink(outside.path(), HostPath(machine, "C:\\Out"));
    ToolResult result = machine.Run("cscript.exe X:\\KOLA-TOOL\\RWINI.VBS write C:\\Out\\P.INI S V K");
    EXPECT_EQ(result.exitCode, 1);
    // Only the start of the message is compared, because the rest holds the file's path.
    EXPECT_TRUE(result.err.starts_with("cscript: RWINI.VBS: Access is denied: C:\\Out\\")) << result.err;
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_EQ(machine.Events(), "");
}

struct RefusalCase {
    const char* commandLine;
    const char* err;
};

TEST_F(CscriptTest, RefusesWhatItCannotRun) {
    // In order: no script; a missing file; a folder in place of a file; a file found (case-blind)
    // without a handler; MBRINST.VBS given an argument; a verb other than write; too few
    // arguments; a key holding '='; a section name holding ']'.
    const RefusalCase cases[] = {
        {"cscript.exe //Nologo",
         "cscript: no script named. Usage: cscript [//Nologo] [//B] SCRIPT [ARGUMENTS...]\r\n"},
        {"cscript.exe X:\\KOLA-TOOL\\NONE.VBS",
         "cscript: cannot find the script file X:\\KOLA-TOOL\\NONE.VBS.\r\n"},
        {"cscript.exe X:\\KOLA-TOOL", "cscript: cannot find the script file X:\\KOLA-TOOL.\r\n"},
        {"cscript.exe X:\\KOLA-TOOL\\other.vbs a",
         "cscript: no handler for script other.vbs (this script host runs MBRINST.VBS, RWINI.VBS).\r\n"},
        {"cscript.exe X:\\KOLA-TOOL\\MBRINST.VBS now", "cscript: MBRINST.VBS takes no arguments.\r\n"},
        {"cscript.exe X:\\KOLA-TOOL\\RWINI.VBS read C:\\P.INI S V K",
         "cscript: RWINI.VBS: takes: write FILE SECTION VALUE KEY.\r\n"},
        {"cscript.exe X:\\KOLA-TOOL\\RWINI.VBS write C:\\P.INI S V",
         "cscript: RWINI.VBS: takes: write FILE SECTION VALUE KEY.\r\n"},
        {"cscript.exe X:\\KOLA-TOOL\\RWINI.VBS write C:\\P.INI S V a=b",
         "cscript: RWINI.VBS: the key 'a=b' cannot be written to an INI file.\r\n"},
        {"cscript.exe X:\\KOLA-TOOL\\RWINI.VBS write C:\\P.INI \"a]b\" V K",
         "cscript: RWINI.VBS: the section name 'a]b' cannot be written to an INI file.\r\n"},
    };
    for (const RefusalCase& c : cases) {
        ToolResult result = machine.Run(c.commandLine);
        EXPECT_EQ(result.exitCode, 1) << c.commandLine;
        EXPECT_EQ(result.err, c.err);
    }
    // No case may create C:\P.INI or log an event, even the RWINI.VBS ones that name it.
    EXPECT_FALSE(fs::exists(HostPath(machine, "C:\\P.INI")));
    EXPECT_EQ(machine.Events(), "");
}

struct IniCase {
    const char* name;
    const char* before;
    const char* after;
};

TEST(CscriptIniText, SetsOneEntryAndKeepsEveryOtherLine) {
    // Traced through SetIniEntry: LF endings become CRLF, and a missing last newline is added. A
    // new key goes after the section's last entry and before its blank lines. Section names match
    // case-blind and with blanks trimmed. A replaced key drops its inline comment. A ';' line is
    // never a key. Only the first section of the name is edited.
    const IniCase cases[] = {
        {"EmptyFile", "", "[Run]\r\nk=v\r\n"},
        {"NewSectionAfterTheLastLine", "[A]\nx=1", "[A]\r\nx=1\r\n[Run]\r\nk=v\r\n"},
        {"KeyAddedBeforeTheBlankLines", "[run]\r\na=1\r\n\r\n[B]\r\n", "[run]\r\na=1\r\nk=v\r\n\r\n[B]\r\n"},
        {"EmptySectionGetsTheKey", "[ Run ]\r\n[B]\r\nk=b\r\n", "[ Run ]\r\nk=v\r\n[B]\r\nk=b\r\n"},
        {"KeyReplacedCaseBlind", "[Run]\r\n  K = old ; note\r\nz=1\r\n", "[Run]\r\nk=v\r\nz=1\r\n"},
        {"CommentIsNoKey", "[Run]\r\n;k=old\r\n", "[Run]\r\n;k=old\r\nk=v\r\n"},
        {"OnlyTheFirstSectionOfTheName", "[Run]\r\na=1\r\n[Run]\r\nk=2\r\n",
         "[Run]\r\na=1\r\nk=v\r\n[Run]\r\nk=2\r\n"},
    };
    for (const IniCase& c : cases) EXPECT_EQ(SetIniEntry(c.before, "Run", "k", "v"), c.after) << c.name;
}

}  // namespace
}  // namespace orla::sim::test
