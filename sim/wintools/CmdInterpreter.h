// The command interpreter stand-in: /c lines, batch files and commands from standard input.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/wintools/CmdParse.h"

namespace orla::sim {

class CmdInterpreter {
  public:
    // Runs one command line (the text after /c); returns the interpreter's exit code.
    int RunCommandLine(std::string_view line);
    // Runs the lines of standard input until its end or EXIT; returns the exit code.
    int RunStandardInput();

  private:
    // Where a command writes: its standard output and error after redirection.
    struct Streams {
        std::FILE* out = stdout;
        std::FILE* err = stderr;
    };
    // A running batch file or called label.
    struct Batch {
        std::string path;                         // the file found, for sharing its text
        std::shared_ptr<const std::string> text;  // the whole file, shared with the labels it calls
        size_t next = 0;                          // offset of the next line
        BatchArguments arguments;
        bool ended = false;
        std::unique_ptr<Batch> successor;  // a batch file started without CALL takes this one's place
    };
    using Builtin = void (CmdInterpreter::*)(std::string_view args, Streams& streams);
    struct BuiltinEntry {
        std::string_view name;
        Builtin run;
    };
    static const std::vector<BuiltinEntry>& Builtins();
    static const std::vector<std::string_view>& BuiltinNames();

    std::optional<std::string> Lookup(std::string_view name) const;
    // Writes the message on the stream and sets the errorlevel.
    void Fail(std::FILE* stream, std::string_view message, int errorLevel);
    bool Stopped() const;
    void ExecuteChain(std::string_view line);
    // The body of an IF whose condition holds; no value when it does not or the IF is malformed (the
    // message given).
    std::optional<std::string_view> IfBody(std::string_view text);
    // Too deep a nesting: the message, and every running batch file ends.
    void AbortBatchProcessing();
    void ExecuteRedirected(std::string_view command);
    void Dispatch(std::string_view command, Streams& streams, bool called);
    void RunExternal(std::string_view command, Streams& streams, bool called);
    void RunBatch(const std::string& file, std::string_view invokedAs, std::string_view args, bool called);
    // Runs a batch file or label inside the running ones, until it and the batch files that take its place
    // end.
    void RunNested(Batch batch);
    void ExecuteBatchLine(Batch& batch, std::string_view raw);
    // The line as read after percent expansion; no value, with the message given and errorlevel 1, when the
    // line or its expansion is longer than kLongestLine.
    std::optional<std::string> ExpandLine(std::string_view raw, const BatchArguments* batch);
    // Starts a program with standard output and error going to the streams; the exit code, or no value
    // when it cannot start (the reason is printed). Documents go through their association.
    std::optional<int> Launch(const std::string& program, std::string_view commandLine,
                              std::string_view params, const Streams& streams, bool wait,
                              const std::string& folder);

    // Built-in commands (CmdBuiltins.cpp).
    void Echo(std::string_view args, Streams& streams);
    void Copy(std::string_view args, Streams& streams);
    void MakeFolder(std::string_view args, Streams& streams);
    void RemoveFolder(std::string_view args, Streams& streams);
    void Delete(std::string_view args, Streams& streams);
    void Set(std::string_view args, Streams& streams);
    void Start(std::string_view args, Streams& streams);
    void ChangeFolder(std::string_view args, Streams& streams);
    void Exit(std::string_view args, Streams& streams);
    void Call(std::string_view args, Streams& streams);
    void CallLabel(std::string_view text, Streams& streams);
    void Goto(std::string_view args, Streams& streams);

    int errorLevel_ = 0;
    bool echo_ = true;             // batch lines are shown before they run
    std::optional<int> exitCode_;  // EXIT: the interpreter ends
    std::vector<Batch*> batches_;  // running batch files, innermost last
    size_t depth_ = 0;             // command chains running inside each other
};

}  // namespace orla::sim
