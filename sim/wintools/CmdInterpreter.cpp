#include "sim/wintools/CmdInterpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/SystemMessage.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

const char kSyntaxError[] = "The syntax of the command is incorrect.";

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
        std::fflush(stdout);
        std::fflush(stderr);
        saved_[0] = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
        saved_[1] = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        const int outFd = FdOf(out), errFd = FdOf(err);
        if (outFd != 1) ::dup2(outFd, 1);
        if (errFd != 2) ::dup2(errFd, 2);
    }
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
        std::fflush(stream);
        return ::fileno(stream);
    }
    int saved_[2];
};

}  // namespace

const std::vector<CmdInterpreter::BuiltinEntry>& CmdInterpreter::Builtins() {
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
    if (auto value = GetEnvironmentVariable(name)) return value;
    // Dynamic variables, unless the environment defines the name itself.
    if (EqualsNoCase(name, "ERRORLEVEL")) return std::to_string(errorLevel_);
    if (EqualsNoCase(name, "CD")) return CurrentFolder();
    return std::nullopt;
}

void CmdInterpreter::Fail(std::FILE* stream, std::string_view message, int errorLevel) {
    WriteLine(stream, message);
    errorLevel_ = errorLevel;
}

bool CmdInterpreter::Stopped() const { return exitCode_ || (!batches_.empty() && batches_.back()->ended); }

int CmdInterpreter::RunCommandLine(std::string_view line) {
    ExecuteChain(ExpandPercent(
        line, [this](std::string_view name) { return Lookup(name); }, nullptr));
    return exitCode_.value_or(errorLevel_);
}

int CmdInterpreter::RunStandardInput() {
    std::string line;
    while (!exitCode_ && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ExecuteChain(ExpandPercent(
            line, [this](std::string_view name) { return Lookup(name); }, nullptr));
    }
    return exitCode_.value_or(errorLevel_);
}

void CmdInterpreter::ExecuteChain(std::string_view line) {
    bool run = true;
    for (;;) {
        line = TrimLeft(line);
        while (!line.empty() && line.front() == '@') line = TrimLeft(line.substr(1));
        // IF and REM take the whole rest of the line, operators included.
        CommandName head = SplitCommandName(line, BuiltinNames());
        if (head.name == "IF" || head.name == "REM") {
            if (run && head.name == "IF") ExecuteIf(head.args);
            return;
        }
        ChainSplit split = SplitAtOperator(line);
        if (split.op == ChainOperator::Pipe)
            return Fail(stderr, "The pipe operator | is not supported by this command interpreter.", 255);
        if (run && !TrimLeft(split.first).empty()) ExecuteRedirected(split.first);
        if (split.op == ChainOperator::None || Stopped()) return;
        const bool succeeded = errorLevel_ == 0;
        run = split.op == ChainOperator::Always || (split.op == ChainOperator::IfSuccess) == succeeded;
        line = split.rest;
    }
}

void CmdInterpreter::ExecuteIf(std::string_view text) {
    std::optional<IfCondition> condition = ParseIf(text);
    if (!condition) return Fail(stderr, kSyntaxError, 1);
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
            holds = errorLevel_ >= std::atoi(condition->left.c_str());
            break;
        case IfCondition::Kind::Defined:
            holds = GetEnvironmentVariable(condition->left).has_value();
            break;
    }
    if (holds != condition->negate) ExecuteChain(condition->body);
}

void CmdInterpreter::ExecuteRedirected(std::string_view command) {
    ParsedCommand parsed = ParseRedirections(command);
    if (!parsed.error.empty()) return Fail(stderr, parsed.error, 1);
    Streams streams;
    std::vector<FilePtr> files;
    for (const Redirection& redirection : parsed.redirections) {
        if (redirection.fd == 0 || redirection.fd > 2 || redirection.duplicateOf == 0 ||
            redirection.duplicateOf > 2) {
            Fail(stderr,
                 "Only output redirection to handles 1 and 2 is supported by this command interpreter.", 1);
            return;
        }
        std::FILE*& slot = redirection.fd == 1 ? streams.out : streams.err;
        if (redirection.duplicateOf > 0) {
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
        files.push_back(std::move(*file));
    }
    // A line of redirections alone creates its files and runs nothing.
    if (!TrimLeft(parsed.text).empty()) Dispatch(parsed.text, streams, false);
}

void CmdInterpreter::Dispatch(std::string_view command, Streams& streams, bool called) {
    CommandName name = SplitCommandName(command, BuiltinNames());
    for (const BuiltinEntry& entry : Builtins()) {
        if (entry.name == name.name) {
            (this->*entry.run)(name.args, streams);
            return;
        }
    }
    if (name.name == "IF") {
        ExecuteIf(name.args);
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
        ChangeFolder("/D " + program + "\\", streams);
        return;
    }
    Result<std::string> found = FindProgram(program);
    if (!found) {
        Fail(streams.err,
             "'" + std::string(token) +
                 "' is not recognized as an internal or external command,\r\n"
                 "operable program or batch file.",
             9009);
        return;
    }
    const std::string extension = UpperExtension(*found);
    if (extension == ".CMD" || extension == ".BAT") {
        RunBatch(*found, token, params, called);
        return;
    }
    if (std::optional<int> code = Launch(*found, command, TrimLeft(params), streams, true, {}))
        errorLevel_ = *code;
    else
        errorLevel_ = 1;
}

std::optional<int> CmdInterpreter::Launch(const std::string& program, std::string_view commandLine,
                                          std::string_view params, const Streams& streams, bool wait,
                                          const std::string& folder) {
    InheritedStreams inherited(streams.out, streams.err);
    const std::string extension = UpperExtension(program);
    const bool executable =
        extension == ".EXE" || extension == ".COM" || extension == ".CMD" || extension == ".BAT";
    if (!executable) {
        Result<int> code = ShellExecuteAndWait(program, params, false);
        if (!code) WriteLine(stderr, code.error().message);
        return code ? std::optional<int>(*code) : std::nullopt;
    }
    ProcessOptions options;
    options.hidden = false;
    options.currentFolder = folder;
    if (wait) {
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
    Result<std::string> text = ReadWholeFile(file);
    if (!text) return Fail(stderr, "The batch file cannot be found.", 1);
    Batch batch;
    size_t start = 0;
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        batch.lines.push_back(std::move(line));
        start = end + 1;
    }
    batch.arguments.args.push_back(std::string(invokedAs));
    for (std::string& arg : SplitBatchArguments(args)) batch.arguments.args.push_back(std::move(arg));
    batch.arguments.all = std::string(TrimLeft(args));
    // Without CALL, control passes to the new batch file: the calling one does not go on afterwards.
    Batch* caller = batches_.empty() ? nullptr : batches_.back();
    batches_.push_back(&batch);
    while (!exitCode_ && !batch.ended && batch.next < batch.lines.size()) {
        const std::string& raw = batch.lines[batch.next++];
        ExecuteBatchLine(batch, raw);
    }
    batches_.pop_back();
    if (caller && !called) caller->ended = true;
}

void CmdInterpreter::ExecuteBatchLine(Batch& batch, std::string_view raw) {
    std::string_view trimmed = TrimLeft(raw);
    if (trimmed.empty() || trimmed.front() == ':') return;  // labels and :: comments
    const std::string line = ExpandPercent(
        raw, [this](std::string_view name) { return Lookup(name); }, &batch.arguments);
    std::string_view text = TrimLeft(line);
    const bool silent = !text.empty() && text.front() == '@';
    if (TrimLeft(text).empty()) return;
    if (echo_ && !silent) {
        WriteLine(stdout, "");
        WriteLine(stdout, CurrentFolder() + ">" + std::string(TrimRight(text)));
    }
    ExecuteChain(text);
}

int CmdMain(std::string_view commandLine) {
    std::string_view rest = ArgumentsOf(commandLine);
    bool stripAlways = false;
    CmdInterpreter interpreter;
    while (!rest.empty() && rest.front() == '/') {
        const char option =
            static_cast<char>(std::toupper(static_cast<unsigned char>(rest.size() > 1 ? rest[1] : 0)));
        if (option == 'C' || option == 'K') {
            std::string line = CommandAfterSwitch(
                rest.substr(2), stripAlways, [](std::string_view name) { return FindProgram(name).ok(); });
            return interpreter.RunCommandLine(line);
        }
        if (option == 'S') stripAlways = true;
        // Other switches (/Q /D /A /U /E:ON /V:OFF ...) change nothing here.
        rest = TrimLeft(FirstToken(rest).second);
    }
    return interpreter.RunStandardInput();
}

}  // namespace orla::sim
