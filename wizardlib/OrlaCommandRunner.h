// Runs external commands hidden behind the output redirector and posts each output line as a log text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

struct OrlaRunnerOptions {
    std::string programFolder;      // the folder holding Redir.exe, without a trailing backslash
    bool quotedRedirector = false;  // the creator's copy writes the redirector's path in double quotes
};

class OrlaCommandRunner {
  public:
    // The longest output line posted whole (UTF-8 bytes, line end not counted); longer ones come in pieces.
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    // owner may be null: the commands still run and their output is read, but nothing is posted.
    OrlaCommandRunner(orla::MessageTarget* owner, OrlaRunnerOptions options);

    // Queues one entry. The texts are trimmed; a command that needs the command interpreter becomes
    // "<system folder>\cmd.exe" with " /c <command> [<parameters>]" as its parameter text; a parameter
    // text that is not empty is stored with one blank in front.
    void AddCommand(int phaseId, std::string_view commandText, std::string_view parameterText);

    // Runs the queued entries in order, each until its output ends, then empties the lists.
    void Run();

    const std::vector<int>& PhaseIds() const { return phaseIds_; }
    const std::vector<std::string>& CommandTexts() const { return commandTexts_; }
    const std::vector<std::string>& ParameterTexts() const { return parameterTexts_; }

  private:
    void RunEntry(int phaseId, const std::string& commandText, const std::string& parameterText);

    orla::MessageTarget* owner_;
    OrlaRunnerOptions options_;
    std::vector<int> phaseIds_;
    std::vector<std::string> commandTexts_;
    std::vector<std::string> parameterTexts_;
};
