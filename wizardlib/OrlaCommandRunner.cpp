#include "OrlaCommandRunner.h"

#include <unistd.h>

#include <cerrno>

#include "OrlaMessages.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/Prompt.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Only an absolute drive path to a program that is not a .CMD file runs without the interpreter.
bool NeedsInterpreter(std::string_view command) {
    if (command.size() < 2 || command[1] != ':') return true;
    const std::string upper = orla::ToUpperAscii(command);
    return EndsWith(upper, ".CMD") || EndsWith(upper, ".CMD\"");
}

}  // namespace

OrlaCommandRunner::OrlaCommandRunner(orla::MessageTarget* owner, OrlaRunnerOptions options)
    : owner_(owner), options_(std::move(options)) {}

void OrlaCommandRunner::AddCommand(int phaseId, std::string_view commandText,
                                   std::string_view parameterText) {
    std::string command(orla::TrimWhiteSpace(commandText));
    std::string parameters(orla::TrimWhiteSpace(parameterText));
    phaseIds_.push_back(phaseId);
    if (NeedsInterpreter(command)) {
        parameters = "/c " + command + (parameters.empty() ? "" : " " + parameters);
        command = orla::SystemFolder() + "\\cmd.exe";
    }
    commandTexts_.push_back(std::move(command));
    parameterTexts_.push_back(parameters.empty() ? parameters : " " + parameters);
}

void OrlaCommandRunner::Run() {
    for (size_t i = 0; i < phaseIds_.size(); ++i)
        RunEntry(phaseIds_[i], commandTexts_[i], parameterTexts_[i]);
    phaseIds_.clear();
    commandTexts_.clear();
    parameterTexts_.clear();
}

void OrlaCommandRunner::RunEntry(int phaseId, const std::string& commandText,
                                 const std::string& parameterText) {
    std::string redirector = options_.programFolder + "\\Redir.exe";
    if (options_.quotedRedirector) redirector = "\"" + redirector + "\"";
    // The parameter text starts with a blank, so two blanks stand between program and parameters. The
    // line is run whole, however long it is.
    std::string commandLine = redirector + " " + commandText;
    if (!parameterText.empty()) commandLine += " " + parameterText;

    orla::Result<orla::Pipe> pipe = orla::CreatePipe();
    if (!pipe) {
        orla::MessageBox(commandLine);
        return;
    }
    orla::ProcessOptions options;
    options.hidden = true;
    options.stdoutFd = pipe->writeFd;
    options.stderrFd = pipe->writeFd;
    orla::Result<orla::ProcessHandle> child = orla::StartProcess(commandLine, options);
    // Only the child (and what it starts) keeps the write end, so the pipe ends when they all have ended.
    ::close(pipe->writeFd);
    if (!child) {
        ::close(pipe->readFd);
        orla::MessageBox(commandLine);
        return;
    }

    // Every byte is taken on its own, as the tool's single-byte code page has it (a NUL byte converts to
    // an empty text and adds nothing); a line ends at a line feed or a carriage return and is posted at once.
    // A line longer than kMaxLineBytes is posted in pieces of that length, so a tool that never ends its
    // line cannot make the pending text grow without bound.
    std::string pending;
    const auto post = [&] {
        pending.erase(pending.find_last_not_of(kWhiteSpace) + 1);
        pending += "\r\n";
        owner_->Post(orla::Message{MSG_LOG_TEXT, 0, phaseId, std::move(pending)});
        pending.clear();
    };
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(pipe->readFd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        if (!owner_) continue;  // still read to the end, so the child never blocks on a full pipe
        for (ssize_t i = 0; i < count; ++i) {
            const unsigned char byte = static_cast<unsigned char>(buffer[i]);
            if (byte == 0) continue;
            const std::string character = orla::Cp1252ByteToUtf8(byte);
            const bool lineEnd = byte == '\n' || byte == '\r';
            if (!lineEnd && pending.size() + character.size() > kMaxLineBytes) post();
            pending += character;
            if (lineEnd) post();
        }
    }
    // A last line without its line break is dropped.
    ::close(pipe->readFd);
    orla::WaitProcess(*child);
}
