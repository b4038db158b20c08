// The command interpreter stand-in: /c lines, batch files and commands from standard input.
#pragma once

#include <cstdio>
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
    struct Batch {
        std::vector<std::string> lines;
        size_t next = 0;
        BatchArguments arguments;
        bool ended = false;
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
    void ExecuteIf(std::string_view text);
    void ExecuteRedirected(std::string_view command);
    void Dispatch(std::string_view command, Streams& streams, bool called);
    void RunExternal(std::string_view command, Streams& streams, bool called);
    void RunBatch(const std::string& file, std::string_view invokedAs, std::string_view args, bool called);
    void ExecuteBatchLine(Batch& batch, std::string_view raw);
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
    void Goto(std::string_view args, Streams& streams);

    int errorLevel_ = 0;
    bool echo_ = true;             // batch lines are shown before they run
    std::optional<int> exitCode_;  // EXIT: the interpreter ends
    std::vector<Batch*> batches_;  // running batch files, innermost last
};

}  // namespace orla::sim
