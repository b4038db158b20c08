// The command interpreter stand-in on a machine: expansion, redirection, errorlevel, IF forms, built-ins.
#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ReadFile;
using orla::test::ToolResult;

// Runs a table of command lines, some backed by a batch script, through cmd.exe on one shared test
// machine, and compares the whole standard output, the exit code and, where a row names one, a
// file on X: afterwards. The parameterized fixture builds that machine once for the suite and puts
// X:\Called.cmd on it. Rows therefore share one machine: a file one row leaves behind stays
// visible to the rows after it. The single tests further down each build a fresh blank machine to
// check path case, COPY and redirection refusals, quoted batch paths and commands read from
// standard input.
struct CmdCase {
    const char* name;
    const char* script;                 // written to X:\<name>.cmd when not empty (LF as CR LF)
    const char* commandLine;            // run on the machine; "%s" stands for the script's path
    const char* out;                    // the whole standard output
    int exitCode;                       // Windows exit code
    const char* file = nullptr;         // a file on X: to check afterwards
    const char* fileContent = nullptr;  // its whole content; null: the file must not exist
};

// Outputs are byte-exact, CR LF included. A row that names a file but gives no content asserts
// that the file is absent. Traced examples: BatchArguments gives %1 = one, %~2 = two three with
// the quotes dropped, and %~nx0 = BatchArguments.cmd. ChainOperators prints a, then NoSuchTool
// fails, so && skips ECHO b and || runs ECHO c, which leaves NoSuchTool's status as the exit code.
// MakeFolderTwiceFails relies on its own first MD to make the second one fail.
const CmdCase kCases[] = {
    {"EchoDotGivesEmptyLine", "", "cmd.exe /c ECHO.", "\r\n", 0},
    {"EchoAloneShowsState", "", "cmd.exe /c ECHO", "ECHO is on.\r\n", 0},
    {"EchoKeepsTrailingBlanks", "", "cmd.exe /c ECHO hi  > X:\\trail.txt", "", 0, "X:\\trail.txt",
     "hi  \r\n"},
    {"EchoRedirectedWithoutBlank", "", "cmd.exe /c ECHO hi> X:\\tight.txt", "", 0, "X:\\tight.txt", "hi\r\n"},
    {"AppendAddsLines", "@ECHO a> X:\\append.txt\n@ECHO b>> X:\\append.txt\n", "cmd.exe /c %s", "", 0,
     "X:\\append.txt", "a\r\nb\r\n"},
    {"RedirectionFirst", "", "cmd.exe /c > X:\\first.txt ECHO x", "", 0, "X:\\first.txt", "x\r\n"},
    {"ErrorToFile", "", "cmd.exe /c NoSuchTool 2> X:\\err.txt", "", ExitStatus(9009), "X:\\err.txt",
     "'NoSuchTool' is not recognized as an internal or external command,\r\noperable program or batch "
     "file.\r\n"},
    {"EscapedRedirection", "", "cmd.exe /c ECHO a^>b", "a>b\r\n", 0},
    {"KnownVariableExpands", "", "cmd.exe /c ECHO %SystemDrive%\\x", "X:\\x\r\n", 0},
    {"UnknownVariableStaysOnCommandLine", "", "cmd.exe /c ECHO %NoSuchVar%", "%NoSuchVar%\r\n", 0},
    {"UnknownVariableEmptyInBatch", "@ECHO [%NoSuchVar%]\n", "cmd.exe /c %s", "[]\r\n", 0},
    {"BatchArguments", "@ECHO %1/%~2/%~nx0\n", "cmd.exe /c %s one \"two three\"",
     "one/two three/BatchArguments.cmd\r\n", 0},
    {"SetThenExpand", "@SET Colour=blue\n@ECHO %colour%\n@SET COLOUR=\n@ECHO [%Colour%]\n", "cmd.exe /c %s",
     "blue\r\n[]\r\n", 0},
    {"UnknownCommandSets9009", "@NoSuchTool 2> NUL\n@ECHO %errorlevel%\n@EXIT /B 0\n", "cmd.exe /c %s",
     "9009\r\n", 0},
    {"IfErrorlevelForms",
     "@COPY X:\\missing.txt X:\\Temp\\ > NUL 2> NUL\n@IF %errorlevel%==1 ECHO one\n"
     "@IF NOT %errorlevel%==1 ECHO not-one\n@IF ERRORLEVEL 1 ECHO at-least-one\n@IF ERRORLEVEL 2 ECHO two\n"
     "@EXIT /B 0\n",
     "cmd.exe /c %s", "one\r\nat-least-one\r\n", 0},
    {"IfExist", "", "cmd.exe /c IF EXIST x:\\windows\\system32\\CMD.EXE ECHO yes", "yes\r\n", 0},
    {"IfNotExist", "", "cmd.exe /c IF NOT EXIST X:\\nothing ECHO absent", "absent\r\n", 0},
    {"IfExistWildcard", "", "cmd.exe /c IF EXIST X:\\Windows\\System32\\*.EXE ECHO found", "found\r\n", 0},
    {"FalseIfOpensNoFile", "", "cmd.exe /c IF 1==2 ECHO x> X:\\never.txt", "", 0, "X:\\never.txt", nullptr},
    {"IfBodyTakesRestOfLine", "", "cmd.exe /c IF 1==2 ECHO a & ECHO b", "", 0},
    {"IfComparesCase", "@IF a==A ECHO same\n@IF /I a==A ECHO folded\n", "cmd.exe /c %s", "folded\r\n", 0},
    {"ChainOperators", "", "cmd.exe /c ECHO a& NoSuchTool 2> NUL && ECHO b|| ECHO c", "a\r\nc\r\n",
     ExitStatus(9009)},
    {"EchoOnShowsPromptAndCommand", "ECHO shown\n", "cmd.exe /c %s", "\r\nX:\\>ECHO shown\r\nshown\r\n", 0},
    {"EchoOffIsSilent", "@ECHO OFF\nECHO quiet\n", "cmd.exe /c %s", "quiet\r\n", 0},
    {"ExitBEndsBatch", "@EXIT /B 3\n@ECHO never\n", "cmd.exe /c %s", "", 3},
    {"ExitEndsInterpreter", "", "cmd.exe /c EXIT 4& ECHO never", "", 4},
    {"GotoJumps", "@GOTO skip\n@ECHO skipped\n:skip\n@ECHO after\n", "cmd.exe /c %s", "after\r\n", 0},
    {"StartWaitSetsErrorlevel", "@START /W cmd.exe /c EXIT 5\n@ECHO %errorlevel%\n@EXIT /B 0\n",
     "cmd.exe /c %s", "5\r\n", 0},
    {"ProgramSetsErrorlevel", "@cmd /c EXIT 7\n@ECHO %errorlevel%\n", "cmd.exe /c %s", "7\r\n", 7},
    {"ChangeFolder", "@CD X:\\windows\\SYSTEM32\n@CD\n@CD ..\n@CD\n", "cmd.exe /c %s",
     "X:\\Windows\\System32\r\nX:\\Windows\r\n", 0},
    {"CopyReportsCount", "@COPY X:\\Windows\\System32\\cmd.exe X:\\Temp\\copied.exe\n", "cmd.exe /c %s",
     "        1 file(s) copied.\r\n", 0},
    {"CopyMissingFile", "", "cmd.exe /c COPY X:\\missing.txt X:\\Temp\\", "        0 file(s) copied.\r\n", 1},
    {"MakeFolderTwiceFails", "@MD X:\\Twice\\Deep\n@MD X:\\twice\\deep 2> NUL\n@ECHO %errorlevel%\n",
     "cmd.exe /c %s", "1\r\n", 1},
    {"RemoveTree", "@MD X:\\Tree\\Sub\n@ECHO x> X:\\Tree\\Sub\\f.txt\n@RD /S /Q x:\\tree\n", "cmd.exe /c %s",
     "", 0, "X:\\Tree", nullptr},
    {"RemoveNonEmptyWithoutS", "@MD X:\\Full\n@ECHO x> X:\\Full\\f.txt\n@RD X:\\Full 2> NUL\n",
     "cmd.exe /c %s", "", 145, "X:\\Full\\f.txt", "x\r\n"},
    {"DeleteWildcard", "@ECHO x> X:\\d1.tmp\n@ECHO x> X:\\d2.tmp\n@DEL /Q X:\\*.TMP\n", "cmd.exe /c %s", "",
     0, "X:\\d2.tmp", nullptr},
    {"CallReturns", "@CALL X:\\Called.cmd\n@ECHO back\n", "cmd.exe /c %s", "called\r\nback\r\n", 0},
    {"BatchWithoutCallDoesNotReturn", "@X:\\Called.cmd\n@ECHO back\n", "cmd.exe /c %s", "called\r\n", 0},
};

// SetUpTestSuite builds the machine before the first row runs and TearDownTestSuite frees it after
// the last, so every row runs against the same drives.
class CmdInterpreter : public ::testing::TestWithParam<CmdCase> {
  protected:
    static void SetUpTestSuite() {
        machine_ = new TestMachine("blank");
        // CallReturns and BatchWithoutCallDoesNotReturn both invoke this batch, and a row's script
        // field can write only its own file, so the batch is written once here.
        WriteText(*machine_, "X:\\Called.cmd", "@ECHO called\n");
    }
    static void TearDownTestSuite() {
        // Resetting the pointer keeps the static from pointing at freed memory if the suite is set
        // up again in the same process.
        delete machine_;
        machine_ = nullptr;
    }
    // The pointer is static because the gtest suite hooks are static functions, and it owns the
    // machine between those two hooks.
    static TestMachine* machine_;
};

TestMachine* CmdInterpreter::machine_ = nullptr;

// For a row such as BatchArguments, the command run is cmd.exe /c X:\BatchArguments.cmd one "two
// three".
TEST_P(CmdInterpreter, Runs) {
    const CmdCase& c = GetParam();
    std::string commandLine = c.commandLine;
    // An empty script means nothing is written and the command line runs exactly as given.
    if (*c.script) {
        const std::string script = std::string("X:\\") + c.name + ".cmd";
        WriteText(*machine_, script, c.script);
        // Every row that has a script contains exactly one %s. Without it, find would return npos
        // and replace would throw.
        commandLine.replace(commandLine.find("%s"), 2, script);
    }
    ToolResult result = machine_->Run(commandLine);
    // Standard error is printed only when an expectation fails, to explain the mismatch.
    EXPECT_EQ(result.out, c.out) << result.err;
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    if (c.file) {
        // HostPath maps the machine path to the host file behind drive X:, so the check reads the
        // host filesystem directly.
        const std::filesystem::path file = HostPath(*machine_, c.file);
        // A null content turns the check into one of absence, as FalseIfOpensNoFile and RemoveTree
        // need.
        if (c.fileContent)
            EXPECT_EQ(ReadFile(file), c.fileContent);
        else
            EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// The row name becomes the test name, so every name must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, CmdInterpreter, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CmdCase>& info) { return info.param.name; });

// A folder made under one spelling takes a file written under another: paths are case-insensitive.
TEST(CmdMachine, FolderMadeInOneCaseTakesFileInAnother) {
    // This test uses a fresh machine so that nothing left by the table's rows can affect it.
    TestMachine machine("blank");
    ASSERT_EQ(machine.Run("cmd.exe /c MD X:\\KOLA-TOOL").exitCode, 0);
    ASSERT_EQ(machine.Run("cmd.exe /c ECHO hi> X:\\kola-tool\\a.txt").exitCode, 0);
    // The file lands in the folder under the spelling MD used.
    EXPECT_EQ(ReadFile(machine.Drive('X') / "KOLA-TOOL" / "a.txt"), "hi\r\n");
    // No second host folder exists under the lowercase spelling.
    EXPECT_FALSE(std::filesystem::exists(machine.Drive('X') / "kola-tool"));
}

// The creator's error convention: a failed COPY leaves errorlevel 1, which the next line turns into a flag.
TEST(CmdMachine, FailedCopyLeavesFlag) {
    TestMachine machine("blank");
    // The blank machine has no X:\SOURCES\boot.WIM, so COPY fails and reports on standard error.
    // The errorlevel 1 it leaves makes the IF append the flag line.
    WriteText(
        machine, "X:\\Pre.cmd",
        "COPY X:\\SOURCES\\boot.WIM X:\\Temp\\boot_1.wim\nIf %errorlevel%==1 ECHO failed>> X:\\flag.txt\n");
    ToolResult result = machine.Run("cmd.exe /c X:\\Pre.cmd");
    EXPECT_NE(result.err.find("The system cannot find the file specified."), std::string::npos);
    EXPECT_EQ(ReadFile(machine.Drive('X') / "flag.txt"), "failed\r\n");
}

// A quoted batch path with blanks stays one program after /c.
TEST(CmdMachine, QuotedBatchPathWithBlanks) {
    TestMachine machine("blank");
    WriteText(machine, "X:\\With Blank\\run.cmd", "@ECHO ran %1\n");
    // With no argument, %1 expands to nothing, so the blank after "ran" survives in the output.
    ToolResult result = machine.Run("cmd.exe /c \"X:\\With Blank\\run.cmd\"");
    EXPECT_EQ(result.out, "ran \r\n") << result.err;
    // cmd /c strips the outer pair of quotes, leaving "X:\With Blank\run.cmd" arg, so the path
    // stays one program and arg becomes %1.
    result = machine.Run("cmd.exe /c \"\"X:\\With Blank\\run.cmd\" arg\"");
    EXPECT_EQ(result.out, "ran arg\r\n") << result.err;
}

TEST(CmdMachine, ReadsCommandsFromStandardInput) {
    TestMachine machine("blank");
    orla::test::RunOptions options;
    // The first line ends in CR LF and the others in LF alone, so both line endings must be
    // accepted. EXIT 3 stops the interpreter before ECHO never runs.
    options.input = "ECHO one\r\nSET A=5\nECHO %A%\nEXIT 3\nECHO never\n";
    // With no /c, cmd.exe reads its commands from the standard input that RunBuilt feeds to the
    // orla-machine run command.
    ToolResult result =
        orla::test::RunBuilt("orla-machine", {"run", machine.folder().string(), "--", "cmd.exe"}, options);
    EXPECT_EQ(result.out, "one\r\n5\r\n");
    EXPECT_EQ(result.exitCode, 3);
}

// COPY of a file onto itself, by any spelling, keeps the file and copies nothing.
TEST(CmdMachine, CopyOntoItselfIsRefused) {
    TestMachine machine("blank");
    ASSERT_EQ(machine.Run("cmd.exe /c ECHO precious> C:\\f.txt").exitCode, 0);
    // Three spellings of one target are tried: the folder the file sits in, the name in another
    // case, and the exact name with /Y. Each must be refused in the same way.
    for (const char* line : {"cmd.exe /c COPY C:\\f.txt C:\\", "cmd.exe /c COPY C:\\f.txt c:\\F.TXT",
                             "cmd.exe /c COPY /Y C:\\f.txt C:\\f.txt"}) {
        ToolResult result = machine.Run(line);
        EXPECT_EQ(result.out, "        0 file(s) copied.\r\n") << line;
        EXPECT_EQ(result.err, "The file cannot be copied onto itself.\r\n") << line;
        EXPECT_EQ(result.exitCode, 1) << line;
        // The file still holds the text the first ECHO wrote.
        EXPECT_EQ(ReadFile(machine.Drive('C') / "f.txt"), "precious\r\n") << line;
    }
}

// A file with the read-only attribute is not written by redirection or COPY, even though the tools run as a
// user the host would let write it.
TEST(CmdMachine, ReadOnlyFileRefusesRedirectionAndCopy) {
    TestMachine machine("blank");
    WriteText(machine, "X:\\src.txt", "new\n");
    WriteText(machine, "X:\\Sub\\RO.txt", "new\n");
    WriteText(machine, "C:\\ro.txt", "kept\n");
    // Passing owner_read alone replaces every permission bit, so the owner may only read the host
    // file. This is what the machine shows as the read-only attribute.
    std::filesystem::permissions(machine.Drive('C') / "ro.txt", std::filesystem::perms::owner_read);
    for (const char* line :
         {"cmd.exe /c ECHO x> C:\\ro.txt", "cmd.exe /c ECHO x>> C:\\RO.TXT",
          "cmd.exe /c COPY /Y X:\\src.txt C:\\ro.txt", "cmd.exe /c COPY /Y X:\\Sub\\RO.txt C:\\"}) {
        ToolResult result = machine.Run(line);
        EXPECT_EQ(result.err, "Access is denied.\r\n") << line;
        EXPECT_EQ(result.exitCode, 1) << line;
        // ro.txt was written as "kept\n" and reads back with CR LF, because WriteText stores LF as
        // CR LF.
        EXPECT_EQ(ReadFile(machine.Drive('C') / "ro.txt"), "kept\r\n") << line;
    }
}

// Names the platform refuses are neither files nor folders; NUL as a redirection target is still the device.
TEST(CmdMachine, RefusedNamesAreNotCreated) {
    TestMachine machine("blank");
    WriteText(machine, "X:\\src.txt", "src\n");
    for (const char* line :
         {"cmd.exe /c ECHO x> C:\\a*b.txt", "cmd.exe /c ECHO x> C:\\x?y", "cmd.exe /c ECHO x> C:\\con",
          "cmd.exe /c ECHO x>> C:\\Sub\\LPT1.log", "cmd.exe /c ECHO x> C:\\stream.txt:ads",
          "cmd.exe /c ECHO x> \"C:\\a|b\"", "cmd.exe /c MD C:\\aux", "cmd.exe /c MD C:\\com1.dir\\deep",
          "cmd.exe /c COPY X:\\src.txt C:\\a:b.txt", "cmd.exe /c COPY X:\\src.txt C:\\nul.txt"}) {
        ToolResult result = machine.Run(line);
        EXPECT_EQ(result.err, "The filename, directory name, or volume label syntax is incorrect.\r\n")
            << line;
        EXPECT_EQ(result.exitCode, 1) << line;
    }
    // Nothing from any refused line may remain on C:, not even the Sub folder named on the LPT1
    // line.
    EXPECT_TRUE(std::filesystem::is_empty(machine.Drive('C')));
    // Output redirected to NUL vanishes, and the command succeeds with no error text.
    ToolResult nul = machine.Run("cmd.exe /c ECHO gone> NUL");
    EXPECT_EQ(nul.out + nul.err, "");
    EXPECT_EQ(nul.exitCode, 0);
}

}  // namespace
}  // namespace orla::sim::test
