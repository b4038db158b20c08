/*
 * Console helpers for the tools: each line is written with CR LF and flushed, a question reads one
 * answer line from standard input, and a raw command line yields its argument part.
 */
#include "sim/wintools/Console.h"

#include <cctype>

#include "platform/Process.h"

namespace orla::sim {

void WriteLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputs("\r\n", stream);
    std::fflush(stream);
}

char Ask(std::string_view question) {
    std::fwrite(question.data(), 1, question.size(), stdout);
    std::fflush(stdout);
    char answer[256];
    // At end of input an empty line closes the prompt's line and 0 is returned.
    if (!std::fgets(answer, sizeof answer, stdin)) {
        WriteLine(stdout, "");
        return 0;
    }
    // An empty answer line returns its newline character, not 0.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
}

std::string_view ArgumentsOf(std::string_view commandLine) {
    // The program part ends where the loader ended it, also for an unquoted path with blanks.
    commandLine.remove_prefix(LeadingProgramLength(commandLine));
    const size_t start = commandLine.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view{} : commandLine.substr(start);
}

}  // namespace orla::sim
