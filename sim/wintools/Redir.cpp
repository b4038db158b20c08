// Redir.exe: runs the rest of its command line with the same standard output and error, and ends with it.
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

int RedirMain(std::string_view commandLine) {
    const std::string_view rest = ArgumentsOf(commandLine);
    if (rest.empty()) {
        WriteLine(stderr, "Redir: no command line to run.");
        return 1;
    }
    Result<int> code = RunProcess(rest);
    if (!code) {
        WriteLine(stderr, "Redir: " + code.error().message);
        return 1;
    }
    return *code;
}

}  // namespace orla::sim
