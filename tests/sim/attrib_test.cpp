// attrib.exe on a machine: hidden and system attributes set and cleared on files named by path or pattern,
// the tool's refusals and exit codes.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ToolResult;

// The starting attributes of C:\bootmgr, and also the mask that every readout is cut down to.
constexpr unsigned kHS = attrib::kHidden | attrib::kSystem;

// One run of attrib. The mgr, a and b fields are compared after the run against the files' hidden
// and system bits only.
struct AttribCase {
    const char* name;
    const char* commandLine;
    int exitCode;
    const char* out;  // the whole standard output
    unsigned mgr;     // the attributes of C:\bootmgr afterwards (hidden and system before)
    unsigned a;       // of C:\Dir\a.txt (none before)
    unsigned b;       // of C:\Dir\b.txt (none before)
};

// Clearing only one of hidden and system on a file that has both fails with exit 1 and leaves both
// bits set. The relative-path row resolves against C:\, the folder that Run is given below.
const AttribCase kCases[] = {
    {"ClearBoth", "attrib.exe -H -S C:\\bootmgr", 0, "", 0, 0, 0},
    {"CaseAndSpacingOfTheCreatorsLine", "ATTRIB -h -s c:\\BOOTMGR ", 0, "", 0, 0, 0},
    {"ClearHiddenOnly", "attrib.exe -H C:\\bootmgr", 1, "Not resetting system file - C:\\bootmgr\r\n", kHS, 0,
     0},
    {"ClearSystemOnly", "attrib.exe -S C:\\bootmgr", 1, "Not resetting hidden file - C:\\bootmgr\r\n", kHS, 0,
     0},
    {"SetOnAFile", "attrib.exe +H C:\\Dir\\a.txt", 0, "", kHS, attrib::kHidden, 0},
    {"WildcardInTheLastName", "attrib.exe +S +H \"C:\\Dir\\*.txt\"", 0, "", kHS, kHS, kHS},
    {"MissingFile", "attrib.exe -H -S C:\\none", 1, "File not found - C:\\none\r\n", kHS, 0, 0},
    {"PatternWithoutMatch", "attrib.exe +H C:\\Dir\\*.xyz", 1, "File not found - C:\\Dir\\*.xyz\r\n", kHS, 0,
     0},
    {"RelativeToTheCurrentFolder", "attrib.exe +H Dir\\b.txt", 0, "", kHS, 0, attrib::kHidden},
    {"UnknownAttribute", "attrib.exe +R C:\\Dir\\a.txt", 1, "Parameter format not correct - +R\r\n", kHS, 0,
     0},
    {"NoPath", "attrib.exe +H", 1, "Usage: ATTRIB [+H | -H] [+S | -S] PATH...\r\n", kHS, 0, 0},
};

// gtest builds a new fixture for each case, so every row starts from its own blank machine and
// freshly written files.
class Attrib : public ::testing::TestWithParam<AttribCase> {
  protected:
    // The Windows path given to SetAttributes is taken within the machine whose folder the
    // ScopedMachine holds while it lives.
    void SetUp() override {
        WriteText(machine_, "C:\\bootmgr", "boot manager\n");
        WriteText(machine_, "C:\\Dir\\a.txt", "a\n");
        WriteText(machine_, "C:\\Dir\\b.txt", "b\n");
        orla::test::ScopedMachine scoped(machine_.folder());
        ASSERT_TRUE(SetAttributes("C:\\bootmgr", kHS));
    }
    // Only the hidden and system bits are returned. If the read fails, the result is ~0u, which
    // matches no expected value, so a missing file fails the comparison instead of passing.
    unsigned Attributes(const char* path) const {
        orla::test::ScopedMachine scoped(machine_.folder());
        Result<unsigned> attributes = GetAttributes(path);
        return attributes ? *attributes & kHS : ~0u;
    }
    TestMachine machine_{"blank"};
};

// "C:\\" is passed as the folder the command runs in, which the relative-path case depends on.
TEST_P(Attrib, ChangesAndExits) {
    const AttribCase& c = GetParam();
    const ToolResult result = machine_.Run(c.commandLine, "C:\\");
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(Attributes("C:\\bootmgr"), c.mgr);
    EXPECT_EQ(Attributes("C:\\Dir\\a.txt"), c.a);
    EXPECT_EQ(Attributes("C:\\Dir\\b.txt"), c.b);
}

// Test names come from the case names, so each name must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, Attrib, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AttribCase>& info) { return info.param.name; });

// A cleared file is an ordinary one again: XCOPY without /H now copies it.
TEST(AttribMachine, ClearedFileIsCopiedWithoutH) {
    TestMachine machine("blank");
    WriteText(machine, "C:\\bootmgr", "boot manager\n");
    {
        orla::test::ScopedMachine scoped(machine.folder());
        ASSERT_TRUE(SetAttributes("C:\\bootmgr", kHS));
    }
    // While bootmgr is still hidden and system, XCOPY without /H refuses it with exit 1.
    EXPECT_EQ(machine.Run("xcopy.exe C:\\bootmgr X:\\Out\\ /Y/I/R").exitCode, 1);
    // Run through cmd.exe, with a trailing blank, in the form the creator script writes.
    ASSERT_EQ(machine.Run("cmd.exe /c ATTRIB -H -S C:\\bootmgr ").exitCode, 0);
    EXPECT_EQ(machine.Run("xcopy.exe C:\\bootmgr X:\\Out\\ /Y/I/R").exitCode, 0);
}

}  // namespace
}  // namespace orla::sim::test
