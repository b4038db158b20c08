// Line syntax of the command interpreter: percent expansion, command chains, redirections, IF conditions.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orla::sim {

// Looks a variable up by name (case-insensitive); no value when it is not defined.
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The longest line the interpreter runs, as read and after expansion; a longer one is refused whole.
constexpr std::size_t kLongestLine = 8191;

// The arguments of a running batch file or called label: args[0] is the file or ":label" as invoked, all is
// the text after it, file the batch file as invoked, which %0 with modifiers names inside a label too.
struct BatchArguments {
    std::vector<std::string> args;
    std::string all;
    std::string file;
};

// Splits the text after a batch file's name into its arguments: blanks, commas, semicolons and equal signs
// separate them outside quotes; quotes stay part of an argument.
std::vector<std::string> SplitBatchArguments(std::string_view text);
BatchArguments MakeBatchArguments(std::string_view invokedAs, std::string_view text, std::string_view file);

// Percent expansion of one line as the interpreter reads it. In a batch file (batch given) %0-%9, %*, %~n,
// %~dpn (d p n x modifiers) and %% are expanded, an undefined %NAME% becomes empty and a lone % is dropped.
// On a command line (batch null) an undefined %NAME% and a lone % stay as written.
std::string ExpandPercent(std::string_view line, const VariableLookup& lookup, const BatchArguments* batch);

enum class ChainOperator { None, Always, IfSuccess, IfFailure, Pipe };  // (end), &, &&, ||, |

struct ChainSplit {
    std::string_view first;
    ChainOperator op = ChainOperator::None;
    std::string_view rest;
};
// Splits a line at its first &, &&, || or | that is outside quotes and not escaped with ^.
ChainSplit SplitAtOperator(std::string_view line);
// The next command of a chain, the blanks and '@'s before it left out. IF and REM take the whole rest of
// the line, operators included, so their link has no operator. builtins are the names of the built-ins.
ChainSplit NextCommand(std::string_view line, const std::vector<std::string_view>& builtins);

struct Redirection {
    int fd = 1;            // 0 input, 1 output, 2 error
    bool append = false;   // >>
    std::string target;    // file (quotes removed); empty when duplicating
    int duplicateOf = -1;  // >&N
};

struct ParsedCommand {
    std::string text;  // the command with its redirections cut out and ^ escapes resolved
    std::vector<Redirection> redirections;
    std::string error;  // a redirection without a target
};
// Cuts the redirections (>, >>, N>, N>>, >&N, <) out of one command; blanks around them stay in the text.
ParsedCommand ParseRedirections(std::string_view command);

struct CommandName {
    std::string name;       // upper-case name of a possible built-in command, or the program token as written
    std::string_view args;  // the text after the name, starting with the delimiter that ended the name
};
// Separates the command's name from its arguments. "ECHO.", "ECHO/" and "CD\" forms name the built-in.
CommandName SplitCommandName(std::string_view command, const std::vector<std::string_view>& builtins);

struct IfCondition {
    enum class Kind { Compare, Exist, ErrorLevel, Defined };
    Kind kind = Kind::Compare;
    bool negate = false;
    bool ignoreCase = false;
    std::string left;   // compared text, path, number or variable name
    std::string right;  // compared text
    std::string_view body;
};
// Parses the text after IF; no value on a syntax error.
std::optional<IfCondition> ParseIf(std::string_view text);

// The command after /c or /k. When it starts with a quote, the first and the last quote are removed unless
// it holds exactly two quotes with blanks but no special characters between them and the quoted text names
// a program (isProgram), or stripAlways (/S) says to remove them in every case.
std::string CommandAfterSwitch(std::string_view rest, bool stripAlways,
                               const std::function<bool(std::string_view)>& isProgram);

// The first whitespace-separated token of a text (quotes group blanks and are kept) and the text after it.
std::pair<std::string_view, std::string_view> FirstToken(std::string_view text);

std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string Unquote(std::string_view text);

}  // namespace orla::sim
