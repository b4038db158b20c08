// xcopy.exe on a machine: what it copies with each switch, and its exit codes.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ReadFile;
using orla::test::ToolResult;

// One case of the table: a command line run on a freshly set-up machine, the exit code it must end
// with, a piece of its standard output, and paths to check afterwards. The name becomes the test's
// name, so each name must differ from the others and use only characters a test name allows.
struct XcopyCase {
    const char* name;
    const char* commandLine;
    int exitCode;
    // Matched with find, so the piece may sit anywhere in the output; "File not found - " checks
    // only the start of the message and not the name that follows.
    const char* outPart;               // a piece of the standard output
    std::vector<const char*> present;  // paths on X: that must exist afterwards
    std::vector<const char*> absent;   // paths on X: that must not
};

// The source tree: X:\Src\a.txt, X:\Src\hidden.txt (hidden), X:\Src\Sub\b.txt, X:\Src\Empty\; beside it a
// file X:\AFile.txt and an empty folder X:\DEST.
const XcopyCase kCases[] = {
    {"TreeWithEmptyFolders",
     "xcopy.exe X:\\Src X:\\D1 /S/E/Y/I/Q",
     0,
     "2 File(s) copied\r\n",
     {"X:\\D1\\a.txt", "X:\\D1\\Sub\\b.txt", "X:\\D1\\Empty"},
     {"X:\\D1\\hidden.txt"}},
    {"SubfoldersWithoutEmptyOnes",
     "xcopy.exe X:\\Src X:\\D2 /S /Y /I",
     0,
     "X:\\Src\\Sub\\b.txt\r\n",
     {"X:\\D2\\a.txt", "X:\\D2\\Sub\\b.txt"},
     {"X:\\D2\\Empty"}},
    {"TopFolderOnly",
     "xcopy.exe X:\\Src X:\\D3 /Y/I",
     0,
     "1 File(s) copied",
     {"X:\\D3\\a.txt"},
     {"X:\\D3\\Sub"}},
    {"HiddenFilesWithH",
     "xcopy.exe X:\\Src X:\\D4 /S/E/Y/I/H",
     0,
     "3 File(s) copied",
     {"X:\\D4\\hidden.txt"},
     {}},
    {"WildcardIntoCaseVariant",
     "xcopy.exe x:\\src\\*.TXT X:\\dest\\ /Y",
     0,
     "1 File(s) copied",
     {"X:\\DEST\\a.txt"},
     {"X:\\dest"}},
    {"FileIntoFolderWithBackslash",
     "xcopy.exe X:\\Src\\a.txt X:\\D5\\ /Y",
     0,
     "1 File(s) copied",
     {"X:\\D5\\a.txt"},
     {}},
    {"WildcardWithoutMatch", "xcopy.exe X:\\Src\\*.xyz X:\\D6 /Y/I", 1, "0 File(s) copied", {}, {"X:\\D6"}},
    {"EmptySourceFolder", "xcopy.exe X:\\Src\\Empty X:\\D7 /S/E/Y/I", 1, "0 File(s) copied", {"X:\\D7"}, {}},
    {"SourceFolderMissing", "xcopy.exe X:\\NoSuch X:\\D8 /I", 4, "File not found - ", {}, {"X:\\D8"}},
    {"SourceFileMissing", "xcopy.exe X:\\Src\\none.txt X:\\D9\\", 4, "File not found - none.txt", {}, {}},
    {"SourceDriveMissing", "xcopy.exe Q:\\Src X:\\D10 /I", 4, "Invalid drive specification", {}, {}},
    {"UnknownSwitch", "xcopy.exe X:\\Src X:\\D11 /BOGUS", 4, "Invalid switch - /BOGUS", {}, {"X:\\D11"}},
    {"NoArguments", "xcopy.exe", 4, "Invalid number of parameters", {}, {}},
    {"DestinationBelowAFile",
     "xcopy.exe X:\\Src X:\\AFile.txt\\Sub /S/E/Y/I",
     5,
     "Unable to create directory",
     {},
     {}},
    {"CyclicCopy",
     "xcopy.exe X:\\Src X:\\Src\\Inner /S/I/Y",
     4,
     "Cannot perform a cyclic copy",
     {},
     {"X:\\Src\\Inner"}},
};

// GoogleTest builds a new fixture for every case, so each command line meets its own blank machine
// with the tree described above the table.
class Xcopy : public ::testing::TestWithParam<XcopyCase> {
  protected:
    // Files come from WriteText, but the two folders that hold no files have to be made directly
    // on the host through HostPath.
    void SetUp() override {
        WriteText(machine_, "X:\\Src\\a.txt", "a\n");
        WriteText(machine_, "X:\\Src\\hidden.txt", "h\n");
        WriteText(machine_, "X:\\Src\\Sub\\b.txt", "b\n");
        std::filesystem::create_directories(HostPath(machine_, "X:\\Src\\Empty"));
        std::filesystem::create_directories(HostPath(machine_, "X:\\DEST"));
        WriteText(machine_, "X:\\AFile.txt", "file\n");
        // SetAttributes takes a Windows path, so ORLA_MACHINE is pointed at this machine until
        // SetUp returns and the scope restores it.
        orla::test::ScopedMachine scoped(machine_.folder());
        ASSERT_TRUE(SetAttributes("X:\\Src\\hidden.txt", attrib::kHidden));
    }
    TestMachine machine_{"blank"};
};

// Every case is checked in four steps: exit code, output piece, paths that must exist and paths
// that must not, each mapped to the host through HostPath.
TEST_P(Xcopy, CopiesAndExits) {
    const XcopyCase& c = GetParam();
    ToolResult result = machine_.Run(c.commandLine);
    // On a mismatch both streams are printed, so the failure shows what xcopy said.
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    EXPECT_NE(result.out.find(c.outPart), std::string::npos) << result.out;
    // An empty present or absent list checks nothing.
    for (const char* path : c.present) EXPECT_TRUE(std::filesystem::exists(HostPath(machine_, path))) << path;
    for (const char* path : c.absent) EXPECT_FALSE(std::filesystem::exists(HostPath(machine_, path))) << path;
}

// The generator returns the case's name field, which is how each case gets its test name.
INSTANTIATE_TEST_SUITE_P(Cases, Xcopy, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<XcopyCase>& info) { return info.param.name; });

// /H takes in the hidden source, /R allows a read-only target, and the check compares the copied
// bytes with the source. The CRLF endings in the expected text show that WriteText stores its LF
// lines as CRLF.
TEST(XcopyContent, CopiesBytesAndKeepsHiddenAttribute) {
    TestMachine machine("blank");
    WriteText(machine, "X:\\S\\boot.ini", "line one\nline two\n");
    {
        orla::test::ScopedMachine scoped(machine.folder());
        ASSERT_TRUE(SetAttributes("X:\\S\\boot.ini", attrib::kHidden | attrib::kSystem));
    }
    ToolResult result = machine.Run("xcopy.exe X:\\S\\boot.ini C:\\ /Y/I/R/H");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(ReadFile(machine.Drive('C') / "boot.ini"), "line one\r\nline two\r\n");
    orla::test::ScopedMachine scoped(machine.folder());
    Result<unsigned> attributes = GetAttributes("C:\\boot.ini");
    ASSERT_TRUE(attributes);
    // Only the hidden and system bits are compared, so other attribute bits on the copy do not
    // matter.
    EXPECT_EQ(*attributes & (attrib::kHidden | attrib::kSystem), attrib::kHidden | attrib::kSystem);
}

// The tools folder of a stick is copied before its programs run from the copy.
TEST(XcopyContent, ACopiedProgramStillRuns) {
    TestMachine machine("blank");
    // /R is passed, so a read-only system copy does not stop the copy into X:\Tools.
    ASSERT_EQ(machine.Run("xcopy.exe X:\\Windows\\System32\\xcopy.exe X:\\Tools\\ /Y/I/R").exitCode, 0);
    ToolResult copy = machine.Run("X:\\Tools\\xcopy.exe X:\\Windows\\System32\\cmd.exe X:\\Again\\ /Y/I/R");
    EXPECT_EQ(copy.exitCode, 0) << copy.out << copy.err;
    EXPECT_TRUE(std::filesystem::exists(machine.Drive('X') / "Again" / "cmd.exe"));
}

// Without /Y xcopy asks before overwriting. The "N\n" fed as standard input answers that question,
// so the target keeps its old CRLF text.
TEST(XcopyContent, ExistingFileIsKeptWithoutYWhenTheAnswerIsNo) {
    TestMachine machine("blank");
    WriteText(machine, "X:\\S\\a.txt", "new\n");
    WriteText(machine, "X:\\T\\a.txt", "old\n");
    orla::test::RunOptions options;
    options.input = "N\n";
    ToolResult result = orla::test::RunBuilt(
        "orla-machine", {"run", machine.folder().string(), "--", "xcopy.exe X:\\S X:\\T /I"}, options);
    EXPECT_NE(result.out.find("Overwrite X:\\T\\a.txt (Yes/No/All)? "), std::string::npos) << result.out;
    EXPECT_EQ(ReadFile(machine.Drive('X') / "T" / "a.txt"), "old\r\n");
}

// XCOPY of a file onto itself, by any spelling and with /R on a read-only file, keeps the file.
TEST(XcopyContent, CopyOntoItselfIsRefusedAndKeepsTheFile) {
    TestMachine machine("blank");
    // ECHO with the redirection right after the word writes "precious" followed by CRLF, which is
    // the content every case below expects to find unchanged.
    ASSERT_EQ(machine.Run("cmd.exe /c ECHO precious> C:\\f.txt").exitCode, 0);
    const struct {
        const char* commandLine;
        bool readOnly;
    } cases[] = {
        {"xcopy.exe C:\\f.txt C:\\ /Y", false},
        {"xcopy.exe C:\\f.txt C:\\f.txt /Y", false},
        {"xcopy.exe c:\\F.TXT C:\\ /Y /R", true},
    };
    // The cases run in order on the same file. Only the last makes it read-only, so the first two
    // see it writable. The lowercase "c:\F.TXT" spelling still names the same file.
    for (const auto& c : cases) {
        if (c.readOnly)
            std::filesystem::permissions(machine.Drive('C') / "f.txt", std::filesystem::perms::owner_read);
        ToolResult result = machine.Run(c.commandLine);
        EXPECT_EQ(result.exitCode, 4) << c.commandLine;
        EXPECT_NE(result.out.find("File cannot be copied onto itself\r\n0 File(s) copied\r\n"),
                  std::string::npos)
            << c.commandLine << "\n"
            << result.out;
        EXPECT_EQ(ReadFile(machine.Drive('C') / "f.txt"), "precious\r\n") << c.commandLine;
    }
}

// A read-only destination is replaced only with /R.
TEST(XcopyContent, ReadOnlyDestinationNeedsR) {
    // The same copy is run twice: without /R it ends with exit 5 and "Access denied" and leaves
    // "old", and with /R it ends with 0 and writes "new".
    TestMachine machine("blank");
    WriteText(machine, "X:\\S\\a.txt", "new\n");
    WriteText(machine, "C:\\a.txt", "old\n");
    std::filesystem::permissions(machine.Drive('C') / "a.txt", std::filesystem::perms::owner_read);
    ToolResult refused = machine.Run("xcopy.exe X:\\S\\a.txt C:\\ /Y");
    EXPECT_EQ(refused.exitCode, 5);
    EXPECT_NE(refused.out.find("Access denied\r\n"), std::string::npos) << refused.out;
    EXPECT_EQ(ReadFile(machine.Drive('C') / "a.txt"), "old\r\n");
    ToolResult replaced = machine.Run("xcopy.exe X:\\S\\a.txt C:\\ /Y /R");
    EXPECT_EQ(replaced.exitCode, 0) << replaced.out;
    EXPECT_EQ(ReadFile(machine.Drive('C') / "a.txt"), "new\r\n");
}

}  // namespace
}  // namespace orla::sim::test
