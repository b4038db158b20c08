/*
 * Parses the interpreter's line syntax by scanning string_views: percent expansion against a
 * lookup callback and batch arguments, splitting a line at chain operators, cutting redirections
 * out of one command, finding the command's name among the built-ins, reading IF conditions and
 * unquoting the command after /c. Most scanners flip a quoted flag at each '"', so an unmatched
 * quote keeps the rest of the text quoted. The functions keep no state; NextCommand uses
 * SplitCommandName to decide whether a line is split at all. The string_views returned by
 * FirstToken, the trims, the chain splits, CommandName and IfCondition point into the caller's
 * text, which must outlive them.
 */
#include "sim/wintools/CmdParse.h"

#include <cctype>

#include "platform/IniFile.h"

namespace orla::sim {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Windows path pieces for the %~d, %~p, %~n and %~x modifiers.
std::string PathPiece(std::string_view path, char modifier) {
    // A drive is only a colon in the second place; for "C:\a\b.txt" drive is "C:", folder "\a\",
    // file "b.txt", so n gives "b" and x ".txt".
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    const std::string_view drive = hasDrive ? path.substr(0, 2) : std::string_view{};
    const std::string_view rest = path.substr(drive.size());
    const size_t slash = rest.find_last_of("\\/");
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view{} : rest.substr(0, slash + 1);
    const std::string_view file = rest.substr(folder.size());
    // rfind takes the last dot: "x.tar.gz" has name "x.tar" and extension ".gz"; with no dot,
    // substr(0, npos) makes n the whole file name and x empty.
    const size_t dot = file.rfind('.');
    switch (modifier) {
        case 'd':
            return std::string(drive);
        case 'p':
            return std::string(folder);
        case 'n':
            return std::string(file.substr(0, dot));
        case 'x':
            return dot == std::string_view::npos ? std::string{} : std::string(file.substr(dot));
    }
    return {};
}

// Expands "%~<modifiers><digit>" starting after "%~"; no value when the text is not such a reference.
std::optional<std::pair<std::string, size_t>> ExpandArgumentModifiers(std::string_view line, size_t at,
                                                                      const BatchArguments& batch) {
    // The modifier letters may come in either case and be repeated; the run must end at a single
    // digit.
    size_t end = at;
    while (end < line.size() && std::string_view("dpnx").find(static_cast<char>(std::tolower(
                                    static_cast<unsigned char>(line[end])))) != std::string_view::npos)
        ++end;
    // "%~q1" or a run ending the line is no reference; the caller then handles the '%' as the
    // start of a %NAME%.
    if (end >= line.size() || !IsDigit(line[end])) return std::nullopt;
    const size_t index = static_cast<size_t>(line[end] - '0');
    std::string_view modifiers = line.substr(at, end - at);
    // Inside a called label %0 is the label, but its path pieces are those of the batch file.
    std::string value;
    if (index == 0 && !modifiers.empty())
        value = Unquote(batch.file);
    else if (index < batch.args.size())
        value = Unquote(batch.args[index]);
    // "%~1" alone gives the argument with every quote removed.
    if (modifiers.empty()) return std::pair{value, end + 1};
    std::string out;
    // Pieces come out in the fixed order d, p, n, x, each once, so "%~xn1" equals "%~nx1" and the
    // break keeps "%~nn1" from adding the name twice.
    for (char piece : {'d', 'p', 'n', 'x'}) {
        for (char m : modifiers)
            if (std::tolower(static_cast<unsigned char>(m)) == piece) {
                out += PathPiece(value, piece);
                break;
            }
    }
    return std::pair{out, end + 1};
}

}  // namespace

// Only spaces and tabs are trimmed here; TrimRight also drops CR and LF.
std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Every quote is removed, not just outer ones: a"b"c becomes abc.
std::string Unquote(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '"') out += c;
    return out;
}

// For "\"a b\" c" the token is "\"a b\"" and the rest " c" keeps its leading blank; an unclosed
// quote makes the token run to the end.
std::pair<std::string_view, std::string_view> FirstToken(std::string_view text) {
    text = TrimLeft(text);
    bool quoted = false;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && IsBlank(text[i])) break;
    }
    return {text.substr(0, i), text.substr(i)};
}

// A run of separators yields no empty arguments, so "a,,b" gives two; the quote characters are
// copied into the argument after flipping the flag.
std::vector<std::string> SplitBatchArguments(std::string_view text) {
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, inArg = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (IsBlank(c) || c == ',' || c == ';' || c == '=')) {
            if (inArg) args.push_back(current);
            current.clear();
            inArg = false;
            continue;
        }
        current += c;
        inArg = true;
    }
    if (inArg) args.push_back(current);
    return args;
}

// %* is the text with only its leading blanks trimmed; args[0] is the name as invoked, so the
// split arguments start at index 1.
BatchArguments MakeBatchArguments(std::string_view invokedAs, std::string_view text, std::string_view file) {
    BatchArguments arguments;
    arguments.args.push_back(std::string(invokedAs));
    for (std::string& arg : SplitBatchArguments(text)) arguments.args.push_back(std::move(arg));
    arguments.all = std::string(TrimLeft(text));
    arguments.file = std::string(file);
    return arguments;
}

std::string ExpandPercent(std::string_view line, const VariableLookup& lookup, const BatchArguments* batch) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '%') {
            out += line[i++];
            continue;
        }
        // The batch-only forms need a character after the '%'; a '%' ending the line falls through
        // to the name search.
        if (batch && i + 1 < line.size()) {
            const char next = line[i + 1];
            if (next == '%') {
                out += '%';
                i += 2;
                continue;
            }
            if (next == '*') {
                out += batch->all;
                i += 2;
                continue;
            }
            // Only one digit is read, so "%10" is argument 1 followed by "0"; a missing argument
            // adds nothing.
            if (IsDigit(next)) {
                const size_t index = static_cast<size_t>(next - '0');
                if (index < batch->args.size()) out += batch->args[index];
                i += 2;
                continue;
            }
            if (next == '~') {
                if (auto expanded = ExpandArgumentModifiers(line, i + 2, *batch)) {
                    out += expanded->first;
                    i = expanded->second;
                    continue;
                }
            }
        }
        // The name runs up to the next '%'.
        const size_t close = line.find('%', i + 1);
        if (close == std::string_view::npos) {
            // On a command line the unmatched '%' and everything after it are copied as written.
            if (!batch) out += line.substr(i);
            break;
        }
        const std::string_view name = line.substr(i + 1, close - i - 1);
        std::optional<std::string> value;
        if (!name.empty()) value = lookup(name);
        // A defined name, looked up without its percent signs, replaces the whole %NAME%.
        if (value) {
            out += *value;
            i = close + 1;
        } else if (batch) {
            i = name.empty() ? i + 1 : close + 1;
        } else {
            // An unknown name stays as written; its closing '%' may open the next name.
            out += line.substr(i, close - i);
            // With A undefined and B=x on a command line, "%A%B%" gives "%Ax".
            i = close;
        }
    }
    return out;
}

ChainSplit SplitAtOperator(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        // A caret skips the next character, so "^&" never splits the line.
        if (c == '^') {
            ++i;
        } else if (c == '>' && i + 1 < line.size() && line[i + 1] == '&') {
            ++i;  // ">&1" duplicates a handle, it is no operator
        } else if (c == '&' || c == '|') {
            // Only the first operator splits: "a && b & c" gives first "a ", IfSuccess and rest "
            // b & c", blanks kept, and the caller splits the rest again.
            const bool doubled = i + 1 < line.size() && line[i + 1] == c;
            ChainOperator op = c == '&' ? (doubled ? ChainOperator::IfSuccess : ChainOperator::Always)
                                        : (doubled ? ChainOperator::IfFailure : ChainOperator::Pipe);
            return {line.substr(0, i), op, line.substr(i + (doubled ? 2 : 1))};
        }
    }
    return {line, ChainOperator::None, {}};
}

ChainSplit NextCommand(std::string_view line, const std::vector<std::string_view>& builtins) {
    line = TrimLeft(line);
    while (!line.empty() && line.front() == '@') line = TrimLeft(line.substr(1));
    const std::string name = SplitCommandName(line, builtins).name;
    // The name is upper-cased only when it is in builtins, so IF and REM keep their operators only
    // when the list holds them.
    if (name == "IF" || name == "REM") return {line, ChainOperator::None, {}};
    return SplitAtOperator(line);
}

ParsedCommand ParseRedirections(std::string_view command) {
    ParsedCommand parsed;
    bool quoted = false;
    size_t i = 0;
    while (i < command.size()) {
        const char c = command[i];
        // Quoted text, quotes included, is copied unchanged, so a '>' inside quotes is no
        // redirection.
        if (quoted || c == '"') {
            if (c == '"') quoted = !quoted;
            parsed.text += c;
            ++i;
            continue;
        }
        // A caret is dropped and the character after it kept literally; a caret ending the command
        // is dropped alone.
        if (c == '^') {
            if (i + 1 < command.size()) parsed.text += command[i + 1];
            i += 2;
            continue;
        }
        // A digit counts as a handle only at the start or after a blank: in "echo a2>f" the "a2"
        // stays in the text and output goes to f.
        const bool numbered = IsDigit(c) && i + 1 < command.size() && command[i + 1] == '>' &&
                              (i == 0 || IsBlank(command[i - 1]));
        if (c != '>' && c != '<' && !numbered) {
            parsed.text += c;
            ++i;
            continue;
        }
        Redirection redirection;
        if (numbered) {
            redirection.fd = c - '0';
            ++i;
        } else if (c == '<') {
            redirection.fd = 0;
        }
        ++i;  // the '>' or '<'
        // Only output handles can append; "<" always reads.
        if (redirection.fd != 0 && i < command.size() && command[i] == '>') {
            redirection.append = true;
            ++i;
        }
        // ">&N" takes no file: "2>&1" records handle 2 as a copy of handle 1.
        if (i + 1 < command.size() && command[i] == '&' && IsDigit(command[i + 1])) {
            redirection.duplicateOf = command[i + 1] - '0';
            i += 2;
            parsed.redirections.push_back(redirection);
            continue;
        }
        while (i < command.size() && IsBlank(command[i])) ++i;
        bool targetQuoted = false;
        // The target ends at a blank or an operator outside quotes; its quotes are dropped, so
        // ">\"a b.txt\"" writes to a b.txt.
        while (i < command.size()) {
            const char t = command[i];
            if (t == '"') {
                targetQuoted = !targetQuoted;
            } else if (!targetQuoted && (IsBlank(t) || t == '<' || t == '>' || t == '|' || t == '&')) {
                break;
            } else {
                redirection.target += t;
            }
            ++i;
        }
        // "echo >" has no target; parsing stops with the text read so far.
        if (redirection.target.empty()) {
            parsed.error = "The syntax of the command is incorrect.";
            return parsed;
        }
        parsed.redirections.push_back(std::move(redirection));
    }
    return parsed;
}

CommandName SplitCommandName(std::string_view command, const std::vector<std::string_view>& builtins) {
    command = TrimLeft(command);
    auto [token, rest] = FirstToken(command);
    const std::string upper = ToUpperAscii(token);
    // An exact, case-insensitive match names the built-in upper-cased.
    for (std::string_view builtin : builtins)
        if (upper == builtin) return {upper, rest};
    // "ECHO.", "CD\" and the like: the name ends at a delimiter character.
    std::string_view best;
    // For "ECHO.hi" no built-in matches whole, but ECHO is followed by '.', so the name is ECHO
    // and args ".hi"; among several prefixes the longest wins.
    for (std::string_view builtin : builtins)
        if (upper.size() > builtin.size() && upper.compare(0, builtin.size(), builtin) == 0 &&
            std::string_view(".:/\\(+[],;=").find(upper[builtin.size()]) != std::string_view::npos &&
            builtin.size() > best.size())
            best = builtin;
    // A program keeps its case and quotes as written.
    if (best.empty()) return {std::string(token), rest};
    return {std::string(best), command.substr(best.size())};
}

std::optional<IfCondition> ParseIf(std::string_view text) {
    IfCondition condition;
    text = TrimLeft(text);
    // /I and NOT may come in either order, each any number of times.
    for (;;) {
        auto [token, rest] = FirstToken(text);
        const std::string upper = ToUpperAscii(token);
        if (upper == "/I") {
            condition.ignoreCase = true;
        } else if (upper == "NOT") {
            condition.negate = true;
        } else {
            break;
        }
        text = TrimLeft(rest);
    }
    auto [keyword, afterKeyword] = FirstToken(text);
    const std::string upper = ToUpperAscii(keyword);
    using Kind = IfCondition::Kind;
    const std::pair<const char*, Kind> kinds[] = {
        {"EXIST", Kind::Exist}, {"ERRORLEVEL", Kind::ErrorLevel}, {"DEFINED", Kind::Defined}};
    for (const auto& [word, kind] : kinds) {
        if (upper != word) continue;
        // The operand is one token and the body is the rest; an ERRORLEVEL operand is kept as
        // text, not checked as a number.
        auto [operand, body] = FirstToken(afterKeyword);
        condition.kind = kind;
        condition.left = std::string(operand);
        condition.body = TrimLeft(body);
        // "EXIST x" with no command after it is a syntax error.
        if (condition.left.empty() || condition.body.empty()) return std::nullopt;
        return condition;
    }
    // string1==string2: each operand ends at a blank or at "==" outside quotes.
    auto readOperand = [](std::string_view& from) {
        bool quoted = false;
        size_t i = 0;
        for (; i < from.size(); ++i) {
            if (from[i] == '"') quoted = !quoted;
            if (!quoted && (IsBlank(from[i]) || from.substr(i, 2) == "==")) break;
        }
        std::string operand(from.substr(0, i));
        from = TrimLeft(from.substr(i));
        return operand;
    };
    // Blanks may surround "==": "a == b echo same" gives left "a", right "b" and body "echo same";
    // quotes stay part of the operands.
    condition.left = readOperand(text);
    if (text.substr(0, 2) != "==") return std::nullopt;
    text = TrimLeft(text.substr(2));
    condition.right = readOperand(text);
    condition.body = text;
    if (condition.left.empty() || condition.right.empty() || condition.body.empty()) return std::nullopt;
    return condition;
}

std::string CommandAfterSwitch(std::string_view rest, bool stripAlways,
                               const std::function<bool(std::string_view)>& isProgram) {
    rest = TrimLeft(rest);
    // Text not starting with a quote comes back unchanged.
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    size_t quotes = 0;
    for (char c : rest) quotes += c == '"';
    if (!stripAlways && quotes == 2) {
        const size_t second = rest.find('"', 1);
        const std::string_view inner = rest.substr(1, second - 1);
        const bool special = inner.find_first_of("&<>()@^|") != std::string_view::npos;
        const bool blank = inner.find_first_of(" \t") != std::string_view::npos;
        // "\"C:\\Program Files\\x.exe\" -a" keeps its quotes when isProgram accepts the quoted
        // path.
        if (!special && blank && isProgram(inner)) return std::string(rest);
    }
    std::string out(rest.substr(1));
    // With four quotes, "\"dir\" & \"x\"" becomes dir" & "x; with a single quote only the leading
    // one goes.
    if (size_t last = out.rfind('"'); last != std::string::npos) out.erase(last, 1);
    return out;
}

}  // namespace orla::sim
