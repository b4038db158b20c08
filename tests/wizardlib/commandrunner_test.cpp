// The command runner: how commands are stored, and how a real child's output becomes log lines.
#include <gtest/gtest.h>

#include "tests/wizardlib/CommandMachine.h"
#include "wizardlib/OrlaCommandRunner.h"

namespace orla {
namespace {

using test::CommandMachineTest;
using test::WriteFile;

class CommandRunnerTest : public CommandMachineTest {
  protected:
    // The log lines of one entry run through the runner.
    std::vector<std::string> LinesOf(const std::string& parameters) {
        // A bare runner, unlike the manager, posts only the child's output lines. It posts no
        // command line, phase line or DONE, so every message must be MSG_LOG_TEXT tagged 5217.
        MessageRecorder owner;
        // false keeps the redirector path unquoted, as
        // ARedirectorThatCannotStartShowsItsWholeCommandLine shows.
        OrlaCommandRunner runner(&owner, {kProgramFolder, false});
        runner.AddCommand(5217, kEmit, parameters);
        runner.Run();
        std::vector<std::string> lines;
        for (const Message& m : owner.Messages()) {
            EXPECT_EQ(m.id, MSG_LOG_TEXT);
            EXPECT_EQ(m.lParam, 5217);
            lines.push_back(m.text);
        }
        return lines;
    }
};

struct StoredCase {
    const char* command;
    const char* parameters;
    const char* storedCommand;
    const char* storedParameters;
};

TEST_F(CommandRunnerTest, AddCommandRoutesThroughTheInterpreterUnlessADrivePathToAProgram) {
    // From the table: only an unquoted drive path ending in .exe is stored as given, with the
    // parameters behind one leading blank. Anything else, meaning a variable, quotes, a .cmd or
    // arguments inside the command, goes to cmd.exe as " /c " plus the command. Blanks and tabs
    // around the command are trimmed. The parameters lose trailing blanks and CR LF, and their
    // leading run becomes one blank, so "  a  b \r\n" becomes " a  b". All-blank parameters are
    // stored empty, and the last case ends in .exe so it stays direct.
    const std::vector<StoredCase> cases = {
        {R"(X:\Tools\Image.exe)", R"(/restore "a b" Z:\)", R"(X:\Tools\Image.exe)", R"( /restore "a b" Z:\)"},
        {R"(%SystemDrive%\KOLA-TOOL\Image.exe)", "/restore x", R"(X:\Windows\System32\cmd.exe)",
         R"( /c %SystemDrive%\KOLA-TOOL\Image.exe /restore x)"},
        {R"("X:\Scripts\Capture Boot.CMD")", "", R"(X:\Windows\System32\cmd.exe)",
         R"( /c "X:\Scripts\Capture Boot.CMD")"},
        {R"(X:\CopySdvData.cmd)", "", R"(X:\Windows\System32\cmd.exe)", R"( /c X:\CopySdvData.cmd)"},
        {R"(Diskpart /S X:\DiskClean.sp)", "", R"(X:\Windows\System32\cmd.exe)",
         R"( /c Diskpart /S X:\DiskClean.sp)"},
        {R"("X:\Kit\Image.exe")", "", R"(X:\Windows\System32\cmd.exe)", R"( /c "X:\Kit\Image.exe")"},
        {" \t X:\\Tools\\Image.exe \t", "  a  b \r\n", R"(X:\Tools\Image.exe)", " a  b"},
        {R"(X:\Tools\Image.exe)", "  ", R"(X:\Tools\Image.exe)", ""},
        {R"(X:\Tools\Image.exe.cmd.exe)", "", R"(X:\Tools\Image.exe.cmd.exe)", ""},
    };
    // No owner is needed because Run is never called, so the three lists stay filled for
    // inspection.
    OrlaCommandRunner runner(nullptr, {kProgramFolder, false});
    for (size_t i = 0; i < cases.size(); ++i)
        runner.AddCommand(5200 + static_cast<int>(i), cases[i].command, cases[i].parameters);
    // This ASSERT keeps the indexing below in range.
    ASSERT_EQ(runner.CommandTexts().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(runner.PhaseIds()[i], 5200 + static_cast<int>(i));
        EXPECT_EQ(runner.CommandTexts()[i], cases[i].storedCommand) << cases[i].command;
        EXPECT_EQ(runner.ParameterTexts()[i], cases[i].storedParameters) << cases[i].command;
    }
}

struct LineCase {
    const char* what;
    const char* bytes;  // the fixture's escapes
    std::vector<std::string> lines;
};

TEST_F(CommandRunnerTest, EveryCompleteLineIsPostedTrimmedOnTheRightWithCrLf) {
    // From the table: CR, LF and CR LF end lines, and CR LF counts as a CR ending the line and an
    // LF ending an empty one. Every posted line is right-trimmed of blanks and tabs and given CR
    // LF, and bytes after the last break are dropped. The err: case shows the fixture's prefix for
    // standard error and that prefix never reaching the log. NUL bytes are removed before
    // trimming, so "a\x00b\x20\x00\r" gives "ab".
    const std::vector<LineCase> cases = {
        {"CR LF gives a line and an empty one", R"(abc\r\n)", {"abc\r\n", "\r\n"}},
        {"a lone CR ends a line", R"(10%\r20%\r)", {"10%\r\n", "20%\r\n"}},
        {"a lone LF ends a line", R"(one\ntwo\n)", {"one\r\n", "two\r\n"}},
        {"leading blanks stay, trailing blanks and tabs go",
         R"(\x20\x20lead\x20\t\x20\x20\n)",
         {"  lead\r\n"}},
        {"a blank line is CR LF alone", R"(\x20\t\n)", {"\r\n"}},
        {"the last line without a break is lost", R"(first\r\nlast)", {"first\r\n", "\r\n"}},
        {"output without any break posts nothing", R"(no\x20break)", {}},
        {"bytes are Windows-1252",
         R"(caf\xE9\x20\x80\x20\xA0x\r)",
         {"caf\xC3\xA9 \xE2\x82\xAC \xC2\xA0x\r\n"}},
        {"standard error is read too", R"(err:oops\n)", {"oops\r\n"}},
        {"a NUL byte adds nothing", R"(a\x00b\x20\x00\r)", {"ab\r\n"}},
    };
    // Each case starts a real child through LinesOf.
    for (const LineCase& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.what;
}

TEST_F(CommandRunnerTest, LongOutputIsReadToItsEndWithOrWithoutOwner) {
    // Far more than a pipe holds: a runner that stopped reading would never see the child end.
    EXPECT_EQ(LinesOf(R"(30000*line\n)").size(), 30000u);
    // Without an owner the output is still drained, and Run still empties the lists.
    OrlaCommandRunner silent(nullptr, {kProgramFolder, false});
    silent.AddCommand(5201, kEmit, R"(30000*line\r\n)");
    silent.Run();
    EXPECT_TRUE(silent.PhaseIds().empty());
    EXPECT_TRUE(prompts_->Texts().empty());
}

TEST_F(CommandRunnerTest, ALineLongerThanTheLimitIsPostedInPiecesOfTheLimit) {
    constexpr size_t kMax = OrlaCommandRunner::kMaxLineBytes;
    // Builds the fixture's "count*text" argument. For example, times(3, "a") gives "3*a".
    const auto times = [](size_t count, const char* escaped) {
        return std::to_string(count) + "*" + escaped;
    };
    const std::string a(kMax, 'a');
    std::string e;  // é, two bytes in UTF-8
    for (size_t i = 0; i < kMax / 2; ++i) e += "\xC3\xA9";
    const struct {
        const char* what;
        std::string bytes;  // the fixture's arguments
        std::vector<std::string> lines;
    } cases[] = {
        {"a line of the limit stays whole", times(kMax, "a") + R"( \n)", {a + "\r\n"}},
        {"one byte more starts a new line", times(kMax + 1, "a") + R"( \n)", {a + "\r\n", "a\r\n"}},
        {"line ends are not counted", times(kMax, "a") + R"( \r\n)", {a + "\r\n", "\r\n"}},
        {"pieces are posted without a line end; the rest without one is lost",
         times(3 * kMax + 100, "a"),
         {a + "\r\n", a + "\r\n", a + "\r\n"}},
        {"the limit counts UTF-8 bytes",
         times(kMax / 2 + 1, R"(\xE9)") + R"( \n)",
         {e + "\r\n", "\xC3\xA9\r\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.what;
}

TEST_F(CommandRunnerTest, ACommandLineLongerThan1024CharactersRunsWhole) {
    // 1500 characters of parameters, well beyond 1024, must reach the child unchanged. An empty
    // prompt list shows it started.
    const std::string word(1500, 'w');
    EXPECT_EQ(LinesOf(word + R"(\n)"), std::vector<std::string>{word + "\r\n"});
    EXPECT_TRUE(prompts_->Texts().empty());
}

TEST_F(CommandRunnerTest, EntriesRunInOrderAndTheListsAreEmptiedAfterwards) {
    MessageRecorder owner;
    OrlaCommandRunner runner(&owner, {kProgramFolder, false});
    runner.AddCommand(5207, kEmit, R"(first\n)");
    runner.AddCommand(5208, kEmit, R"(second\n)");
    runner.Run();
    // Each entry's output carries its own phase id, in the order the entries were added.
    EXPECT_EQ(Describe(owner.Messages()),
              (std::vector<std::string>{"LOG 5207 first\r\n", "LOG 5208 second\r\n"}));
    EXPECT_TRUE(runner.PhaseIds().empty());
    EXPECT_TRUE(runner.CommandTexts().empty());
    EXPECT_TRUE(runner.ParameterTexts().empty());
}

TEST_F(CommandRunnerTest, ARedirectorThatCannotStartShowsItsWholeCommandLine) {
    for (bool quoted : {false, true}) {
        // The recorder is replaced for each iteration, so each pass compares only its own prompts.
        prompts_ = std::make_shared<PromptRecorder>();
        SetPrompt(prompts_);
        MessageRecorder owner;
        // X:\Empty has no redirector, so every entry fails. With quoted set, the redirector path
        // in the prompt is wrapped in quotes.
        OrlaCommandRunner runner(&owner, {R"(X:\Empty)", quoted});
        runner.AddCommand(5209, kEmit, R"(abc\n)");
        runner.AddCommand(5209, "Diskpart /S X:\\a.sp", "");
        runner.Run();
        const std::string redirector = quoted ? R"("X:\Empty\Redir.exe")" : R"(X:\Empty\Redir.exe)";
        // The prompt text is redirector, blank, stored command, blank, stored parameters. The
        // parameters start with a blank, which yields the doubled blanks, as in "cmd.exe  /c
        // Diskpart".
        EXPECT_EQ(prompts_->Texts(),
                  (std::vector<std::string>{
                      redirector + R"( X:\Tools\Emit.exe  abc\n)",
                      redirector + R"( X:\Windows\System32\cmd.exe  /c Diskpart /S X:\a.sp)"}));
        // A failed start posts no output line at all.
        EXPECT_TRUE(owner.Messages().empty());
    }
}

TEST_F(CommandRunnerTest, TheCreatorsQuotedRedirectorRunsFromAFolderWithBlanks) {
    MessageRecorder owner;
    // The program folder contains a blank. Quoting the redirector lets it start, as the absence of
    // prompts shows.
    OrlaCommandRunner runner(&owner, {R"(C:\Program Files\Kit)", true});
    runner.AddCommand(5226, kEmit, R"(ok\n)");
    runner.Run();
    EXPECT_EQ(Describe(owner.Messages()), std::vector<std::string>{"LOG 5226 ok\r\n"});
    EXPECT_TRUE(prompts_->Texts().empty());
}

TEST_F(CommandRunnerTest, CommandsThroughTheInterpreterRelayTheirOutput) {
    WriteFile(Host("drives/X/Scripts/Two Lines.cmd"), "@ECHO first\r\n@ECHO second\r\n");
    MessageRecorder owner;
    OrlaCommandRunner runner(&owner, {kProgramFolder, false});
    runner.AddCommand(5214, R"("X:\Scripts\Two Lines.cmd")", "");
    runner.AddCommand(5217, R"(%SystemDrive%\Tools\Emit.exe)", R"(expanded\n)");
    runner.Run();
    // Each ECHO line arrives followed by an empty line, since cmd.exe ends lines with CR LF. The
    // second entry goes through cmd.exe, which expands %SystemDrive% before the program runs.
    EXPECT_EQ(Describe(owner.Messages()),
              (std::vector<std::string>{"LOG 5214 first\r\n", "LOG 5214 \r\n", "LOG 5214 second\r\n",
                                        "LOG 5214 \r\n", "LOG 5217 expanded\r\n"}));
    EXPECT_TRUE(prompts_->Texts().empty());
}

}  // namespace
}  // namespace orla
