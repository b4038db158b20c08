// The command interpreter at its limits: line length, nesting depth, labels called as subroutines and the
// size of batch files.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ToolResult;

const std::string kTooLong = "The input line is too long.\r\n";
const std::string kRecursion =
    "******  B A T C H   R E C U R S I O N  exceeds STACK limits ******\r\n"
    "Recursion Count=256, Stack Usage=90 percent\r\n";

struct LimitCase {
    std::string name;
    std::string script;       // written to X:\<name>.cmd when not empty (LF as CR LF)
    std::string commandLine;  // "%s" stands for the script's path; empty: cmd.exe reads the input
    std::string out;          // the whole standard output
    std::string err;          // the whole standard error
    int exitCode;
    std::optional<std::string> input = std::nullopt;
};

// The case's name instead of its bytes in failure messages.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

// "ECHO " and a payload, length characters in all.
std::string EchoLine(size_t length) { return "ECHO " + std::string(length - 5, 'a'); }
std::string EchoOutput(size_t length) { return std::string(length - 5, 'a') + "\r\n"; }

std::vector<LimitCase> LineLengthCases() {
    std::vector<LimitCase> cases;
    for (size_t length : {8191, 8192}) {
        const bool runs = length <= 8191;
        const std::string n = std::to_string(length);
        const std::string out = runs ? EchoOutput(length) : "";
        const std::string err = runs ? "" : kTooLong;
        cases.push_back({"CommandLine" + n, "", "cmd.exe /c " + EchoLine(length), out, err, runs ? 0 : 1});
        // A batch file stops at a line it cannot take.
        cases.push_back({"BatchLine" + n, "@ECHO OFF\n" + EchoLine(length) + "\nECHO after\n",
                         "cmd.exe /c %s", runs ? out + "after\r\n" : "", err, runs ? 0 : 1});
        // Standard input goes on with the next line.
        cases.push_back({"InputLine" + n, "", "", out + "after\r\n", err, runs ? 0 : 1,
                         EchoLine(length) + "\r\nECHO after\r\n"});
        // Short as read, too long once expanded: 4000 characters twice and the rest.
        const std::string half(4000, 'v');
        const std::string tail(length - 5 - 2 * half.size(), 't');
        cases.push_back(
            {"Expanded" + n, "@ECHO OFF\nSET V=" + half + "\nECHO %V%%V%" + tail + "\nECHO after\n",
             "cmd.exe /c %s", runs ? half + half + tail + "\r\nafter\r\n" : "", err, runs ? 0 : 1});
    }
    // The line as read counts, even when its expansion would be shorter.
    cases.push_back({"LongAsReadShortExpanded",
                     "@ECHO OFF\nECHO %Undefined%" + std::string(8192 - 16, 'a') + "\n", "cmd.exe /c %s", "",
                     kTooLong, 1});
    return cases;
}

std::vector<LimitCase> DepthCases() {
    // A label that calls itself with one more x until its argument holds depth of them.
    const auto descent = [](size_t depth) {
        return "@ECHO OFF\nCALL :down\nECHO done %errorlevel%\nGOTO :EOF\n:down\nIF \"%1\"==\"" +
               std::string(depth, 'x') + "\" EXIT /B 5\nCALL :down %1x\n";
    };
    return {
        {"BatchCallsItself", "@ECHO OFF\nCALL %0\nECHO after\n", "cmd.exe /c %s", "", kRecursion, 1},
        {"LabelCallsItself", "@ECHO OFF\n:again\nCALL :again\nECHO after\n", "cmd.exe /c %s", "", kRecursion,
         1},
        // Every running batch file ends; the rest of the command line goes on.
        {"RestOfCommandLineRuns", "@CALL %0\n", "cmd.exe /c %s & ECHO next", "next\r\n", kRecursion, 1},
        {"CallIfNestsOnOneLine", "@ECHO OFF\n:x\n" + Repeat("CALL IF 1==1 ", 300) + "CALL :x\n",
         "cmd.exe /c %s", "", kRecursion, 1},
        {"DescentBelowTheLimit", descent(200), "cmd.exe /c %s", "done 5\r\n", "", 5},
        {"DescentPastTheLimit", descent(300), "cmd.exe /c %s", "", kRecursion, 1},
        // Neither of these nests, however long they go on.
        {"ChainWithoutCall",
         "@ECHO OFF\nIF \"%1\"==\"" + std::string(1000, 'x') + "\" GOTO end\n%0 %1x\n:end\nECHO end\n",
         "cmd.exe /c %s", "end\r\n", "", 0},
        {"GotoLoop",
         "@ECHO OFF\n:loop\nSET C=%C%x\nIF NOT \"%C%\"==\"" + std::string(2000, 'x') +
             "\" GOTO loop\nECHO looped\n",
         "cmd.exe /c %s", "looped\r\n", "", 0},
        {"CallWordsOnOneLine", "@" + Repeat("CALL ", 1600) + "ECHO called\n", "cmd.exe /c %s", "called\r\n",
         "", 0},
        {"IfsOnOneLine", "@" + Repeat("IF 1==1 ", 1000) + "ECHO deep\n", "cmd.exe /c %s", "deep\r\n", "", 0},
    };
}

std::vector<LimitCase> LabelCases() {
    return {
        {"LabelArguments",
         "@ECHO OFF\nCALL :show one \"two three\" ,four\nGOTO :EOF\n:show\n"
         "ECHO [%0] [%1] [%~2] [%3] [%4] [%*] [%~nx0] [%~dp0]\n",
         "cmd.exe /c %s",
         "[:show] [one] [two three] [four] [] [one \"two three\" ,four] [LabelArguments.cmd] [X:\\]\r\n", "",
         0},
        {"ExitBSetsErrorlevel",
         "@ECHO OFF\nCALL :sub\nECHO back %errorlevel%\nEXIT /B 0\n:sub\nEXIT /B 7\nECHO never\n",
         "cmd.exe /c %s", "back 7\r\n", "", 0},
        {"EndOfFileReturns", "@ECHO OFF\nCALL :sub\nECHO back\nGOTO :EOF\n:sub\nECHO in sub\n",
         "cmd.exe /c %s", "in sub\r\nback\r\n", "", 0},
        {"GotoEofReturns",
         "@ECHO OFF\nCALL :sub\nECHO back\nGOTO :EOF\n:sub\nECHO in\nGOTO :EOF\nECHO never\n",
         "cmd.exe /c %s", "in\r\nback\r\n", "", 0},
        {"GotoStaysInTheLabel",
         "@ECHO OFF\nCALL :sub\nECHO back\nGOTO :EOF\n:sub\nGOTO skip\nECHO never\n:skip\nECHO skipped\n",
         "cmd.exe /c %s", "skipped\r\nback\r\n", "", 0},
        {"LabelAboveIsFound",
         "@ECHO OFF\nGOTO main\n:sub\nECHO sub %1\nGOTO :EOF\n:main\nCALL :SUB x\nECHO main\n",
         "cmd.exe /c %s", "sub x\r\nmain\r\n", "", 0},
        {"LabelsCallLabels",
         "@ECHO OFF\nCALL :outer a\nECHO back %errorlevel%\nGOTO :EOF\n:outer\nCALL :inner %1b\nEXIT /B 3\n"
         ":inner\nECHO inner %1\n",
         "cmd.exe /c %s", "inner ab\r\nback 3\r\n", "", 3},
        {"MissingLabel", "@ECHO OFF\nCALL :nowhere\nECHO back %errorlevel%\n", "cmd.exe /c %s", "back 1\r\n",
         "The system cannot find the batch label specified - nowhere\r\n", 1},
        {"LabelOutsideBatch", "", "cmd.exe /c CALL :x", "",
         "Invalid attempt to call batch label outside of batch script.\r\n", 1},
    };
}

class CmdLimits : public ::testing::TestWithParam<LimitCase> {
  protected:
    static void SetUpTestSuite() { machine_ = new TestMachine("blank"); }
    static void TearDownTestSuite() {
        delete machine_;
        machine_ = nullptr;
    }
    static TestMachine* machine_;
};

TestMachine* CmdLimits::machine_ = nullptr;

TEST_P(CmdLimits, Runs) {
    const LimitCase& c = GetParam();
    std::string commandLine = c.commandLine;
    if (!c.script.empty()) {
        const std::string script = "X:\\" + c.name + ".cmd";
        WriteText(*machine_, script, c.script);
        for (size_t at; (at = commandLine.find("%s")) != std::string::npos;)
            commandLine.replace(at, 2, script);
    }
    ToolResult result;
    if (c.input) {
        orla::test::RunOptions options;
        options.input = c.input;
        result = orla::test::RunBuilt("orla-machine", {"run", machine_->folder().string(), "--", "cmd.exe"},
                                      options);
    } else {
        result = machine_->Run(commandLine);
    }
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exitCode, ExitStatus(c.exitCode));
}

std::string CaseName(const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(LineLength, CmdLimits, ::testing::ValuesIn(LineLengthCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Depth, CmdLimits, ::testing::ValuesIn(DepthCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Labels, CmdLimits, ::testing::ValuesIn(LabelCases()), CaseName);

// A batch file is read up to 16 MiB: one byte more and none of it runs.
TEST(CmdBatchSize, LargerThan16MiBIsRefusedWhole) {
    TestMachine machine("blank");
    const std::string head = "@ECHO first\r\n@EXIT /B 0\r\n";
    for (size_t size : {size_t{16} << 20, (size_t{16} << 20) + 1}) {
        SCOPED_TRACE(size);
        std::string content = head + std::string(size - head.size(), 'r');
        orla::test::WriteFile(HostPath(machine, "X:\\Big.cmd"), content);
        ToolResult result = machine.Run("cmd.exe /c X:\\Big.cmd");
        if (size <= (size_t{16} << 20)) {
            EXPECT_EQ(result.out, "first\r\n");
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.exitCode, 0);
        } else {
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "The batch file X:\\Big.cmd is larger than 16 MiB and is not run.\r\n");
            EXPECT_EQ(result.exitCode, 1);
        }
    }
}

}  // namespace
}  // namespace orla::sim::test
