// Line syntax of the command interpreter, on tables of lines.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/IniFile.h"
#include "sim/wintools/BatchText.h"
#include "sim/wintools/CmdParse.h"

namespace orla::sim {
namespace {

// Two variables, looked up without regard to case through ToUpperAscii. An unknown name gives
// nullopt, and ExpandPercent then keeps or drops the text depending on the mode.
std::optional<std::string> FakeLookup(std::string_view name) {
    static const std::map<std::string, std::string> variables = {{"SYSTEMDRIVE", "X:"}, {"A", "1"}};
    auto it = variables.find(ToUpperAscii(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
}

struct ExpandCase {
    const char* line;
    bool inBatch;
    const char* expected;
};

TEST(CmdParse, ExpandPercent) {
    BatchArguments batch;
    // args[0] is the batch file's path; the rest are the arguments as written, with quotes kept.
    // "all" holds the raw text after the path.
    batch.args = {"X:\\dir\\t.cmd", "one", "\"a b\""};
    batch.all = "one \"a b\"";
    batch.file = batch.args[0];
    // On a command line, unknown variables, a lone trailing % and %% stay literal. In a batch file
    // an unknown variable and a lone % expand to nothing, and %% becomes %. %5, past the two
    // arguments, is empty. The ~ form drops quotes and picks path pieces of the file. Outside a
    // batch, %1 is plain text.
    const ExpandCase cases[] = {
        {"%SystemDrive%\\x", false, "X:\\x"},
        {"%systemdrive%\\x", true, "X:\\x"},
        {"%NOPE%\\x", false, "%NOPE%\\x"},
        {"%NOPE%\\x", true, "\\x"},
        {"%NOPE%A%", false, "%NOPE1"},  // an unknown name's closing % opens the next one
        {"100%", false, "100%"},
        {"100%", true, "100"},
        {"%%", false, "%%"},
        {"%%x", true, "%x"},
        {"%1|%~2|%2", true, "one|a b|\"a b\""},
        {"%5.", true, "."},
        {"%*", true, "one \"a b\""},
        {"%~dp0", true, "X:\\dir\\"},
        {"%~nx0", true, "t.cmd"},
        {"%~d0%~x0", true, "X:.cmd"},
        {"%1", false, "%1"},
    };
    // A null batch pointer selects command-line rules.
    for (const ExpandCase& c : cases)
        EXPECT_EQ(ExpandPercent(c.line, FakeLookup, c.inBatch ? &batch : nullptr), c.expected)
            << c.line << (c.inBatch ? " in a batch file" : " on a command line");
}

// Blanks around the operator stay on both sides. && and || are recognised before & and |. Quotes
// and a caret hide an operator. The & in 2>&1 belongs to the redirection, so the split happens at
// the later &.
TEST(CmdParse, SplitAtOperator) {
    struct Case {
        const char* line;
        const char* first;
        ChainOperator op;
        const char* rest;
    } cases[] = {
        {"a & b", "a ", ChainOperator::Always, " b"},
        {"a&&b", "a", ChainOperator::IfSuccess, "b"},
        {"a || b", "a ", ChainOperator::IfFailure, " b"},
        {"a | b", "a ", ChainOperator::Pipe, " b"},
        {"\"a & b\" c", "\"a & b\" c", ChainOperator::None, ""},
        {"a ^& b", "a ^& b", ChainOperator::None, ""},
        {"a 2>&1 & b", "a 2>&1 ", ChainOperator::Always, " b"},
    };
    for (const Case& c : cases) {
        ChainSplit split = SplitAtOperator(c.line);
        EXPECT_EQ(split.first, c.first) << c.line;
        EXPECT_EQ(split.op, c.op) << c.line;
        EXPECT_EQ(split.rest, c.rest) << c.line;
    }
}

// Blanks and @ signs are stripped before the command, repeatedly, so " @ @ECHO" becomes "ECHO". IF
// and REM keep the whole rest of the line, but only as whole words: IFX still splits at &. A lone
// @ leaves an empty command.
TEST(CmdParse, NextCommand) {
    const std::vector<std::string_view> builtins = {"ECHO", "IF", "REM"};
    struct Case {
        const char* line;
        const char* first;
        ChainOperator op;
        const char* rest;
    } cases[] = {
        {" @ @ECHO a & b", "ECHO a ", ChainOperator::Always, " b"},
        {"tool||x", "tool", ChainOperator::IfFailure, "x"},
        // IF and REM take the rest of the line, operators included.
        {"@IF 1==1 ECHO a & ECHO b", "IF 1==1 ECHO a & ECHO b", ChainOperator::None, ""},
        {"rem a | b", "rem a | b", ChainOperator::None, ""},
        {"IFX & b", "IFX ", ChainOperator::Always, " b"},
        {"@", "", ChainOperator::None, ""},
    };
    for (const Case& c : cases) {
        ChainSplit link = NextCommand(c.line, builtins);
        EXPECT_EQ(link.first, c.first) << c.line;
        EXPECT_EQ(link.op, c.op) << c.line;
        EXPECT_EQ(link.rest, c.rest) << c.line;
    }
}

// Inside a called label %0 is the label, while its path pieces stay those of the batch file.
TEST(CmdParse, LabelArguments) {
    // Leading blanks are dropped from the argument text. A comma separates arguments as a blank
    // does, and quotes stay on each argument.
    const BatchArguments label = MakeBatchArguments(":sub", "  a,\"b c\"", "X:\\dir\\t.cmd");
    EXPECT_EQ(label.args, (std::vector<std::string>{":sub", "a", "\"b c\""}));
    EXPECT_EQ(label.all, "a,\"b c\"");
    EXPECT_EQ(ExpandPercent("%0|%~0|%~nx0|%~dp0|%~2", FakeLookup, &label), ":sub|:sub|t.cmd|X:\\dir\\|b c");
}

// Each line comes back without its terminator, along with the offset where the next one starts.
// Both CR LF and LF end a line, so "\n\r\n" yields "two" and then an empty line.
TEST(BatchText, LinesFromAnOffset) {
    const std::string_view text = "one\r\ntwo\n\r\nlast";
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        const TextLine line = LineAt(text, at);
        lines.push_back(line.text);
        at = line.next;
    }
    EXPECT_EQ(lines, (std::vector<std::string_view>{"one", "two", "", "last"}));
    // From offset 5, "two\n" takes four bytes, so the next line starts at 9.
    EXPECT_EQ(LineAt(text, 5).next, 9u);
    EXPECT_EQ(LineAt(text, text.size()).text, "");
}

// A hit returns the offset of the line after the label. The label must match a whole word, so "su"
// does not find "sub", and a word after the label does not count as a label.
TEST(BatchText, FindLabel) {
    const std::string_view text = ":top\r\nECHO a\r\n  :Sub extra words\r\nECHO b\r\n:sub2\r\n:end";
    const size_t afterSub = text.find("ECHO b");
    struct Case {
        size_t from;
        const char* label;
        std::optional<size_t> found;
    } cases[] = {
        {0, "sub", afterSub},         // case ignored, blanks before the colon and words after the label too
        {afterSub, "SUB", afterSub},  // from below it the search wraps to the top
        {0, "top", text.find("ECHO a")},
        {0, "sub2", text.find(":end")},
        {0, "end", text.size() + 1},  // the last line, without a line end
        {0, "su", std::nullopt},
        {0, "extra", std::nullopt},
        {text.size() + 1, "top", text.find("ECHO a")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLabel(text, c.from, c.label), c.found) << c.label << " from " << c.from;
}

// Each expected Redirection is listed as fd, append, target and duplicateOf, where -1 means no
// duplication. A digit just before > is a stream number only when it stands alone: "x1>f" keeps
// the 1 in the text. A caret or quotes keep > as text.
TEST(CmdParse, ParseRedirections) {
    struct Case {
        const char* command;
        const char* text;
        std::vector<Redirection> redirections;
    } cases[] = {
        {"ECHO hi> X:\\a.txt", "ECHO hi", {{1, false, "X:\\a.txt", -1}}},
        {"ECHO hi  >> \"X:\\a b.txt\" ", "ECHO hi   ", {{1, true, "X:\\a b.txt", -1}}},
        // Both redirections open their files; the text keeps the blanks around them.
        {"ECHO boot.wim -> boot_1.wim fail >> \"X:\\f.FLG\" ",
         "ECHO boot.wim - fail  ",
         {{1, false, "boot_1.wim", -1}, {1, true, "X:\\f.FLG", -1}}},
        {"ECHO a^>b", "ECHO a>b", {}},
        {"ECHO \"a>b\"", "ECHO \"a>b\"", {}},
        {"tool 2>&1", "tool ", {{2, false, "", 1}}},
        {"tool 2> X:\\e.txt >NUL", "tool  ", {{2, false, "X:\\e.txt", -1}, {1, false, "NUL", -1}}},
        {"ECHO x1>f", "ECHO x1", {{1, false, "f", -1}}},
        {"ECHO 1>f", "ECHO ", {{1, false, "f", -1}}},
    };
    for (const Case& c : cases) {
        ParsedCommand parsed = ParseRedirections(c.command);
        EXPECT_TRUE(parsed.error.empty()) << c.command;
        EXPECT_EQ(parsed.text, c.text) << c.command;
        ASSERT_EQ(parsed.redirections.size(), c.redirections.size()) << c.command;
        for (size_t i = 0; i < c.redirections.size(); ++i) {
            EXPECT_EQ(parsed.redirections[i].fd, c.redirections[i].fd) << c.command;
            EXPECT_EQ(parsed.redirections[i].append, c.redirections[i].append) << c.command;
            EXPECT_EQ(parsed.redirections[i].target, c.redirections[i].target) << c.command;
            EXPECT_EQ(parsed.redirections[i].duplicateOf, c.redirections[i].duplicateOf) << c.command;
        }
    }
    // A redirection with no target, or with an operator in place of a target, sets an error.
    EXPECT_FALSE(ParseRedirections("ECHO hi >").error.empty());
    EXPECT_FALSE(ParseRedirections("ECHO hi > & x").error.empty());
}

// A builtin's name comes back in upper case. The name ends at a non-letter such as "." or "\", and
// the separator stays in args. Names that are not builtins, such as ECHOX or xcopy, and quoted
// paths come back as typed.
TEST(CmdParse, SplitCommandName) {
    const std::vector<std::string_view> builtins = {"ECHO", "CD", "MD", "MKDIR", "COPY", "IF"};
    struct Case {
        const char* command;
        const char* name;
        const char* args;
    } cases[] = {
        {"echo hi", "ECHO", " hi"},
        {"  ECHO. x", "ECHO", ". x"},
        {"cd\\", "CD", "\\"},
        {"cd..", "CD", ".."},
        {"ECHOX y", "ECHOX", " y"},
        {"xcopy a b", "xcopy", " a b"},
        {"\"X:\\a b\\t.exe\" x", "\"X:\\a b\\t.exe\"", " x"},
        {"MKDIR x", "MKDIR", " x"},
    };
    for (const Case& c : cases) {
        CommandName name = SplitCommandName(c.command, builtins);
        EXPECT_EQ(name.name, c.name) << c.command;
        EXPECT_EQ(name.args, c.args) << c.command;
    }
}

// NOT and /I come before the condition, and blanks around == are allowed. Quotes stay in both
// sides, and the body keeps the rest of the line with its operators. "exist==exist" is a
// comparison, not an EXIST test. Right is compared only for Compare rows.
TEST(CmdParse, ParseIf) {
    using Kind = IfCondition::Kind;
    struct Case {
        const char* text;
        Kind kind;
        bool negate;
        bool ignoreCase;
        const char* left;
        const char* right;
        const char* body;
    } cases[] = {
        {"1==1 ECHO y", Kind::Compare, false, false, "1", "1", "ECHO y"},
        {"NOT 1 == 2 ECHO a & ECHO b", Kind::Compare, true, false, "1", "2", "ECHO a & ECHO b"},
        {"/I a==A cmd", Kind::Compare, false, true, "a", "A", "cmd"},
        {"\"a b\"==\"a b\" cmd", Kind::Compare, false, false, "\"a b\"", "\"a b\"", "cmd"},
        {"exist \"X:\\a b\" cmd", Kind::Exist, false, false, "\"X:\\a b\"", "", "cmd"},
        {"NOT EXIST X:\\a cmd", Kind::Exist, true, false, "X:\\a", "", "cmd"},
        {"ERRORLEVEL 1 cmd", Kind::ErrorLevel, false, false, "1", "", "cmd"},
        {"DEFINED Temp cmd", Kind::Defined, false, false, "Temp", "", "cmd"},
        {"exist==exist cmd", Kind::Compare, false, false, "exist", "exist", "cmd"},
    };
    for (const Case& c : cases) {
        std::optional<IfCondition> parsed = ParseIf(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->kind, c.kind) << c.text;
        EXPECT_EQ(parsed->negate, c.negate) << c.text;
        EXPECT_EQ(parsed->ignoreCase, c.ignoreCase) << c.text;
        EXPECT_EQ(parsed->left, c.left) << c.text;
        if (c.kind == Kind::Compare) {
            EXPECT_EQ(parsed->right, c.right) << c.text;
        }
        EXPECT_EQ(parsed->body, c.body) << c.text;
    }
    // Each of these lacks a body, one side of ==, the EXIST path, or the == itself.
    for (const char* bad : {"1==1", "==1 cmd", "1== cmd", "EXIST", "EXIST X:\\a", "1 2 cmd"})
        EXPECT_FALSE(ParseIf(bad)) << bad;
}

TEST(CmdParse, CommandAfterSwitch) {
    // Only this quoted path counts as a program.
    auto isProgram = [](std::string_view name) { return name == "X:\\a b\\t.exe"; };
    struct Case {
        const char* rest;
        bool stripAlways;
        const char* expected;
    } cases[] = {
        {" \"X:\\a b\\t.exe\"", false, "\"X:\\a b\\t.exe\""},
        {"\"X:\\a b\\t.exe\" arg", false, "\"X:\\a b\\t.exe\" arg"},
        {"\"X:\\a b\\t.exe\" arg", true, "X:\\a b\\t.exe arg"},
        {"\"X:\\t.cmd\"", false, "X:\\t.cmd"},
        {"\"X:\\a b\\t.exe\" \"x y\"", false, "X:\\a b\\t.exe\" \"x y"},
        {"\"X:\\no such\\t.exe\"", false, "X:\\no such\\t.exe"},
        {"\"unbalanced", false, "unbalanced"},
        {"ECHO \"a\"", false, "ECHO \"a\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandAfterSwitch(c.rest, c.stripAlways, isProgram), c.expected) << c.rest;
}

}  // namespace
}  // namespace orla::sim
