/*
 * Runs command lines read from a /C or /K argument or from standard input. Each line is expanded
 * for percent variables, split into a chain of commands joined by operators, given its
 * redirections, and dispatched to a built-in, IF, REM, or an external program or batch file. Batch
 * files run in RunNested, which reads one line at a time and keeps each running batch's address on
 * batches_; GOTO and EXIT /B act only on the top entry, by moving its next position or marking it
 * ended. depth_ counts nested chains so runaway recursion aborts with a message. errorLevel_ feeds
 * the chain operators and %ERRORLEVEL%; exitCode_, once set, stops every loop.
 */
#include "sim/wintools/CmdInterpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "sim/wintools/BatchFile.h"
#include "sim/wintools/BatchText.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/SystemMessage.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

// The same text the built-ins use for malformed commands.
const char kSyntaxError[] = "The syntax of the command is incorrect.";

// Command chains run inside each other: every batch file or label called, and every IF body that does not
// run in its own line's chain, is one level and takes a few frames of the host stack. Every way the
// interpreter can nest passes through a chain, so this one limit keeps the stack far below its end, in
// sanitizer builds too.
constexpr size_t kDeepestNesting = 256;

// Counts one level of nesting for as long as it lives.
class NestingLevel {
  public:
    // The destructor undoes the increment on every return path of ExecuteChain, including the
    // early ones. The referenced counter must outlive the object.
    explicit NestingLevel(size_t& depth) : depth_(depth) { ++depth_; }
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

  private:
    size_t& depth_;
};

// One line of standard input without its line end. At most two characters more than the longest line are
// kept (a CR and one more), so a longer line is known as such without being held whole. False at the end
// of the input.
bool ReadInputLine(std::string& line) {
    line.clear();
    bool any = false;
    // any is set by the first character read, so a last line without a line end is still returned,
    // and an empty line returns true with an empty result.
    for (int c; (c = std::cin.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        // Characters beyond the limit are still read and dropped, so the next call starts on the
        // next line. The kept length is over kLongestLine, so ExpandLine reports the line as too
        // long.
        if (line.size() < kLongestLine + 2) line += static_cast<char>(c);
    }
    // A CRLF line end loses its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// Returns the extension with its dot, upper-cased, or empty when the last dot lies inside a folder
// name. For example, "x\tool.exe" gives ".EXE", while "C:\a.b\run" gives an empty string.
std::string UpperExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return ToUpperAscii(path.substr(dot));
}

// Points this process's standard output and error at a command's streams while a child starts, so that the
// child inherits them; puts the originals back afterwards.
class InheritedStreams {
  public:
    InheritedStreams(std::FILE* out, std::FILE* err) {
        // Flushing first makes this process's buffered output appear before anything the child
        // writes to the same descriptors.
        std::fflush(stdout);
        std::fflush(stderr);
        // The copies are numbered 3 or higher and close on exec, so the child does not inherit
        // them and they cannot take the place of 1 or 2.
        saved_[0] = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
        saved_[1] = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        // This is computed after saving, so a stream that is stdout or stderr maps to the saved
        // copy even if 1 or 2 were changed earlier.
        const int outFd = FdOf(out), errFd = FdOf(err);
        if (outFd != 1) ::dup2(outFd, 1);
        if (errFd != 2) ::dup2(errFd, 2);
    }
    // Restores the original descriptors and closes the copies, so nesting Launch calls leave no
    // descriptors behind.
    ~InheritedStreams() {
        ::dup2(saved_[0], 1);
        ::dup2(saved_[1], 2);
        ::close(saved_[0]);
        ::close(saved_[1]);
    }
    InheritedStreams(const InheritedStreams&) = delete;
    InheritedStreams& operator=(const InheritedStreams&) = delete;

  private:
    // The standard streams are taken from the saved copies, since 1 and 2 may already point elsewhere.
    int FdOf(std::FILE* stream) const {
        if (stream == stdout) return saved_[0];
        if (stream == stderr) return saved_[1];
        // Another stream's buffer is flushed before the child writes to its descriptor, which
        // keeps the order of the output.
        std::fflush(stream);
        return ::fileno(stream);
    }
    int saved_[2];
};

}  // namespace

const std::vector<CmdInterpreter::BuiltinEntry>& CmdInterpreter::Builtins() {
    // Aliases share a handler. Dispatch compares names exactly against these upper-case entries.
    static const std::vector<BuiltinEntry> table = {
        {"ECHO", &CmdInterpreter::Echo},
        {"COPY", &CmdInterpreter::Copy},
        {"MKDIR", &CmdInterpreter::MakeFolder},
        {"MD", &CmdInterpreter::MakeFolder},
        {"RMDIR", &CmdInterpreter::RemoveFolder},
        {"RD", &CmdInterpreter::RemoveFolder},
        {"DEL", &CmdInterpreter::Delete},
        {"ERASE", &CmdInterpreter::Delete},
        {"SET", &CmdInterpreter::Set},
        {"START", &CmdInterpreter::Start},
        {"CD", &CmdInterpreter::ChangeFolder},
        {"CHDIR", &CmdInterpreter::ChangeFolder},
        {"EXIT", &CmdInterpreter::Exit},
        {"CALL", &CmdInterpreter::Call},
        {"GOTO", &CmdInterpreter::Goto},
    };
    return table;
}

const std::vector<std::string_view>& CmdInterpreter::BuiltinNames() {
    // Built once, on the first call. IF and REM are added because the chain splitter and the name
    // splitter must recognise them, but they are not in the table: ExecuteChain and Dispatch
    // handle them directly.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const BuiltinEntry& entry : Builtins()) list.push_back(entry.name);
        list.push_back("IF");
        list.push_back("REM");
        return list;
    }();
    return names;
}

std::optional<std::string> CmdInterpreter::Lookup(std::string_view name) const {
    // An environment variable of the same name takes precedence over the dynamic values below.
    if (auto value = GetEnvironmentVariable(name)) return value;
    // Dynamic variables, unless the environment defines the name itself.
    if (EqualsNoCase(name, "ERRORLEVEL")) return std::to_string(errorLevel_);
    if (EqualsNoCase(name, "CD")) return CurrentFolder();
    return std::nullopt;
}

void CmdInterpreter::Fail(std::FILE* stream, std::string_view message, int errorLevel) {
    // Prints the message and sets the level only; the caller must still return.
    WriteLine(stream, message);
    errorLevel_ = errorLevel;
}

// ExecuteChain checks this after each command so that EXIT, GOTO :EOF or EXIT /B skip the rest of
// the line.
bool CmdInterpreter::Stopped() const { return exitCode_ || (!batches_.empty() && batches_.back()->ended); }

int CmdInterpreter::RunCommandLine(std::string_view line) {
    if (std::optional<std::string> expanded = ExpandLine(line, nullptr)) ExecuteChain(*expanded);
    // The exit code from EXIT if one ran, otherwise the last error level.
    return exitCode_.value_or(errorLevel_);
}

int CmdInterpreter::RunStandardInput() {
    std::string line;
    // The loop ends at end of input or after EXIT. An expansion failure only skips that line.
    while (!exitCode_ && ReadInputLine(line)) {
        if (std::optional<std::string> expanded = ExpandLine(line, nullptr)) ExecuteChain(*expanded);
    }
    return exitCode_.value_or(errorLevel_);
}

std::optional<std::string> CmdInterpreter::ExpandLine(std::string_view raw, const BatchArguments* batch) {
    std::string line;
    // An over-long raw line is not expanded at all. The result is checked too, so a short line
    // whose variables expand past the limit also fails with level 1.
    if (raw.size() <= kLongestLine)
        line = ExpandPercent(
            raw, [this](std::string_view name) { return Lookup(name); }, batch);
    if (raw.size() > kLongestLine || line.size() > kLongestLine) {
        Fail(stderr, "The input line is too long.", 1);
        return std::nullopt;
    }
    return line;
}

void CmdInterpreter::ExecuteChain(std::string_view line) {
    // At the limit, every batch is ended instead of going one level deeper.
    if (depth_ >= kDeepestNesting) return AbortBatchProcessing();
    const NestingLevel level(depth_);
    bool run = true;
    for (;;) {
        const ChainSplit link = NextCommand(line, BuiltinNames());
        // A pipe ends the line with level 255; the commands before it have already run.
        if (link.op == ChainOperator::Pipe)
            return Fail(stderr, "The pipe operator | is not supported by this command interpreter.", 255);
        const CommandName head = SplitCommandName(link.first, BuiltinNames());
        if (head.name == "IF" || head.name == "REM") {
            // Both take the rest of the line. An IF body runs here, not a level deeper, however many IFs.
            std::optional<std::string_view> body;
            // IF is evaluated only when its link is to run. A skipped IF, a false IF and REM all
            // end the line here, including any operators after them.
            if (run && head.name == "IF") body = IfBody(head.args);
            if (!body) return;
            line = *body;
            continue;
        }
        // Empty links are passed over without changing the level.
        if (run && !TrimLeft(link.first).empty()) ExecuteRedirected(link.first);
        if (link.op == ChainOperator::None || Stopped()) return;
        const bool succeeded = errorLevel_ == 0;
        // "&" always runs the next link, "&&" runs it on success, and the remaining operator runs
        // it on failure. In "a && b || c" with a failing: b is skipped, the level from a is still
        // nonzero, so c runs.
        run = link.op == ChainOperator::Always || (link.op == ChainOperator::IfSuccess) == succeeded;
        line = link.rest;
    }
}

void CmdInterpreter::AbortBatchProcessing() {
    // The text, including the fixed 90 percent, is only a message.
    WriteLine(stderr, "******  B A T C H   R E C U R S I O N  exceeds STACK limits ******");
    WriteLine(stderr, "Recursion Count=" + std::to_string(depth_) + ", Stack Usage=90 percent");
    // Every running batch is marked ended and its queued successor is dropped, so each RunNested
    // loop unwinds without starting another file.
    for (Batch* running : batches_) {
        running->ended = true;
        running->successor.reset();
    }
    errorLevel_ = 1;
}

std::optional<std::string_view> CmdInterpreter::IfBody(std::string_view text) {
    std::optional<IfCondition> condition = ParseIf(text);
    // A condition that does not parse gives level 1 and runs no body.
    if (!condition) {
        Fail(stderr, kSyntaxError, 1);
        return std::nullopt;
    }
    bool holds = false;
    switch (condition->kind) {
        case IfCondition::Kind::Compare:
            holds = condition->ignoreCase ? EqualsNoCase(condition->left, condition->right)
                                          : condition->left == condition->right;
            break;
        case IfCondition::Kind::Exist: {
            const std::string path = Unquote(condition->left);
            holds = HasWildcard(path) ? !FindFiles(path).empty() : PathExists(path);
            break;
        }
        case IfCondition::Kind::ErrorLevel:
            // True when the level is at least the number: at level 2, "IF ERRORLEVEL 1" holds. A
            // non-numeric value gives 0, which always holds for a non-negative level.
            holds = errorLevel_ >= std::atoi(condition->left.c_str());
            break;
        case IfCondition::Kind::Defined:
            // Only the real environment counts, so the dynamic ERRORLEVEL and CD are not defined
            // here unless set.
            holds = GetEnvironmentVariable(condition->left).has_value();
            break;
    }
    // A negated condition that holds, or a plain one that fails, gives no body.
    if (holds == condition->negate) return std::nullopt;
    return condition->body;
}

void CmdInterpreter::ExecuteRedirected(std::string_view command) {
    ParsedCommand parsed = ParseRedirections(command);
    if (!parsed.error.empty()) return Fail(stderr, parsed.error, 1);
    Streams streams;
    std::vector<FilePtr> files;
    for (const Redirection& redirection : parsed.redirections) {
        // Each redirection must target handle 1 or 2 and may duplicate only 1 or 2. A negative
        // duplicateOf means the target is a file.
        if (redirection.fd == 0 || redirection.fd > 2 || redirection.duplicateOf == 0 ||
            redirection.duplicateOf > 2) {
            Fail(stderr,
                 "Only output redirection to handles 1 and 2 is supported by this command interpreter.", 1);
            return;
        }
        std::FILE*& slot = redirection.fd == 1 ? streams.out : streams.err;
        if (redirection.duplicateOf > 0) {
            // The current value of the other slot is copied, so order matters. With ">f 2>&1" both
            // go to f; with "2>&1 >f" errors stay where output went before.
            slot = redirection.duplicateOf == 1 ? streams.out : streams.err;
            continue;
        }
        // NUL is the device that swallows everything.
        const bool nul = EqualsNoCase(redirection.target, "NUL") || EqualsNoCase(redirection.target, "NUL:");
        auto file = nul ? OpenNullDevice()
                        : OpenFile(redirection.target,
                                   redirection.append ? OpenMode::Append : OpenMode::Write, false);
        if (!file) return Fail(stderr, SystemMessage(file.error()), 1);
        slot = file->get();
        // The vector owns the opened files until the command returns, so they stay open for the
        // dispatched command.
        files.push_back(std::move(*file));
    }
    // A line of redirections alone creates its files and runs nothing.
    if (!TrimLeft(parsed.text).empty()) Dispatch(parsed.text, streams, false);
}

void CmdInterpreter::Dispatch(std::string_view command, Streams& streams, bool called) {
    CommandName name = SplitCommandName(command, BuiltinNames());
    // Built-ins are matched first, then IF and REM, and anything else runs as an external program
    // or batch file.
    for (const BuiltinEntry& entry : Builtins()) {
        if (entry.name == name.name) {
            (this->*entry.run)(name.args, streams);
            return;
        }
    }
    if (name.name == "IF") {
        // An IF reached here (after a redirection, or through CALL IF) runs its body one nesting
        // level deeper, unlike the IF handled inside ExecuteChain.
        if (std::optional<std::string_view> body = IfBody(name.args)) ExecuteChain(*body);
        return;
    }
    if (name.name == "REM") return;
    RunExternal(command, streams, called);
}

void CmdInterpreter::RunExternal(std::string_view command, Streams& streams, bool called) {
    command = TrimLeft(command);
    auto [token, params] = FirstToken(command);
    const std::string program = Unquote(token);
    // "E:" alone makes that drive current.
    if (program.size() == 2 && program[1] == ':' && TrimLeft(params).empty()) {
        // "E:" becomes "CD /D E:\", so the drive change goes through the same path checks.
        ChangeFolder("/D " + program + "\\", streams);
        return;
    }
    Result<std::string> found = FindProgram(program);
    if (!found) {
        // Level 9009 marks a command that could not be found.
        Fail(streams.err,
             "'" + std::string(token) +
                 "' is not recognized as an internal or external command,\r\n"
                 "operable program or batch file.",
             9009);
        return;
    }
    const std::string extension = UpperExtension(*found);
    // Batch files are recognised by the extension of the resolved path and run in this interpreter
    // instead of as a process.
    if (extension == ".CMD" || extension == ".BAT") {
        RunBatch(*found, token, params, called);
        return;
    }
    // An external program is always waited for. Its exit code becomes the level, and a failed
    // start gives 1.
    if (std::optional<int> code = Launch(*found, command, TrimLeft(params), streams, true, {}))
        errorLevel_ = *code;
    else
        errorLevel_ = 1;
}

std::optional<int> CmdInterpreter::Launch(const std::string& program, std::string_view commandLine,
                                          std::string_view params, const Streams& streams, bool wait,
                                          const std::string& folder) {
    // For as long as this object lives, descriptors 1 and 2 are the command's streams. The error
    // messages below written to stderr therefore go to its redirected error stream.
    InheritedStreams inherited(streams.out, streams.err);
    const std::string extension = UpperExtension(program);
    const bool executable =
        extension == ".EXE" || extension == ".COM" || extension == ".CMD" || extension == ".BAT";
    // A file that is not an executable or batch file is handed to ShellExecuteAndWait with only
    // its parameters.
    if (!executable) {
        Result<int> code = ShellExecuteAndWait(program, params, false);
        if (!code) WriteLine(stderr, code.error().message);
        return code ? std::optional<int>(*code) : std::nullopt;
    }
    ProcessOptions options;
    options.hidden = false;
    options.currentFolder = folder;
    if (wait) {
        // Waiting returns the child's exit code. Not waiting returns 0 once the process has
        // started.
        Result<int> code = RunProcess(commandLine, options);
        if (!code) WriteLine(stderr, code.error().message);
        return code ? std::optional<int>(*code) : std::nullopt;
    }
    Result<ProcessHandle> started = StartProcess(commandLine, options);
    if (!started) WriteLine(stderr, started.error().message);
    return started ? std::optional<int>(0) : std::nullopt;
}

void CmdInterpreter::RunBatch(const std::string& file, std::string_view invokedAs, std::string_view args,
                              bool called) {
    Result<std::string> text = ReadBatchFile(file);
    if (!text) return Fail(stderr, text.error().message, 1);
    Batch batch;
    batch.path = file;
    // A batch file calling itself shares the text it already holds, so deep calls cost no copies.
    auto same =
        std::find_if(batches_.rbegin(), batches_.rend(), [&](const Batch* b) { return b->path == file; });
    // The text is shared only when the file's contents are still identical, so a file changed
    // between calls gets its own fresh text.
    if (same != batches_.rend() && *(*same)->text == *text)
        batch.text = (*same)->text;
    else
        batch.text = std::make_shared<const std::string>(std::move(*text));
    // The name the file was invoked as serves both as %0 and as the file recorded in the
    // arguments.
    batch.arguments = MakeBatchArguments(invokedAs, args, invokedAs);
    if (!called && !batches_.empty()) {
        // Control passes to the new batch file for good: once this line is left, it takes the running one's
        // place, so batch files that start each other run at one depth however long the chain.
        Batch& current = *batches_.back();
        current.successor = std::make_unique<Batch>(std::move(batch));
        current.ended = true;
        return;
    }
    // A called file, or the first one outside any batch, runs here and returns when it ends.
    RunNested(std::move(batch));
}

void CmdInterpreter::RunNested(Batch batch) {
    // batch lives in this frame, and batches_ holds its address until the pop below.
    batches_.push_back(&batch);
    while (!exitCode_) {
        // A successor replaces the batch in place, in the same frame and under the same batches_
        // entry, so chained files add no depth.
        if (batch.ended && batch.successor) {
            Batch next = std::move(*batch.successor);
            batch = std::move(next);
        }
        if (batch.ended || batch.next >= batch.text->size()) break;
        const TextLine line = LineAt(*batch.text, batch.next);
        // next is advanced before the line runs, so a GOTO during the line replaces it.
        batch.next = line.next;
        ExecuteBatchLine(batch, line.text);
    }
    batches_.pop_back();
}

void CmdInterpreter::ExecuteBatchLine(Batch& batch, std::string_view raw) {
    std::string_view trimmed = TrimLeft(raw);
    // Labels and "::" lines are skipped before expansion, so their text is never expanded or
    // checked for length.
    if (trimmed.empty() || trimmed.front() == ':') return;  // labels and :: comments
    const std::optional<std::string> line = ExpandLine(raw, &batch.arguments);
    if (!line) {
        batch.ended = true;  // the batch file stops at a line it cannot take
        return;
    }
    std::string_view text = TrimLeft(*line);
    // A leading '@' only suppresses the echo of this line.
    const bool silent = !text.empty() && text.front() == '@';
    if (TrimLeft(text).empty()) return;
    if (echo_ && !silent) {
        // The echoed form is a blank line, then the current folder as a prompt, then the command.
        WriteLine(stdout, "");
        WriteLine(stdout, CurrentFolder() + ">" + std::string(TrimRight(text)));
    }
    ExecuteChain(text);
}

int CmdMain(std::string_view commandLine) {
    std::string_view rest = ArgumentsOf(commandLine);
    bool stripAlways = false;
    CmdInterpreter interpreter;
    // Switches are read until /C or /K is found, or until the first word that is not a switch.
    while (!rest.empty() && rest.front() == '/') {
        const char option =
            static_cast<char>(std::toupper(static_cast<unsigned char>(rest.size() > 1 ? rest[1] : 0)));
        if (option == 'C' || option == 'K') {
            // The /S flag and a test for whether a name resolves to a program are passed to
            // CommandAfterSwitch, which extracts the command text.
            std::string line = CommandAfterSwitch(
                rest.substr(2), stripAlways, [](std::string_view name) { return FindProgram(name).ok(); });
            // /K is treated like /C: the line runs, and its result is returned right away.
            return interpreter.RunCommandLine(line);
        }
        if (option == 'S') stripAlways = true;
        // Other switches (/Q /D /A /U /E:ON /V:OFF ...) change nothing here.
        rest = TrimLeft(FirstToken(rest).second);
    }
    // With no /C or /K, commands are read from standard input.
    return interpreter.RunStandardInput();
}

}  // namespace orla::sim
