// Fuzzes the command interpreter's line syntax without running anything: the first line of the input is
// the text after a batch file's name, the second a line as read. The line is expanded as on a command line
// and as in a batch file, then walked command by command the way the interpreter walks it: chain
// operators, IF conditions with their bodies, redirections and command names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/wintools/BatchText.h"
#include "sim/wintools/CmdParse.h"

namespace {

using namespace orla::sim;

const std::vector<std::string_view> kBuiltins = {"ECHO", "COPY",  "MKDIR", "MD",    "RMDIR", "RD",
                                                 "DEL",  "ERASE", "SET",   "START", "CD",    "CHDIR",
                                                 "EXIT", "CALL",  "GOTO",  "IF",    "REM"};

void Check(bool holds) {
    if (!holds) std::abort();
}

// True when part is a piece of whole (the parsers hand out views into their input).
bool Within(std::string_view part, std::string_view whole) {
    return part.empty() ||
           (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void WalkChain(std::string_view line) {
    while (!line.empty()) {
        const ChainSplit link = NextCommand(line, kBuiltins);
        Check(Within(link.first, line) && Within(link.rest, line));
        Check(link.rest.size() < line.size());  // every step takes something, so the walk ends
        const CommandName head = SplitCommandName(link.first, kBuiltins);
        Check(Within(head.args, link.first));
        if (head.name == "IF") {
            if (std::optional<IfCondition> condition = ParseIf(head.args)) {
                Check(Within(condition->body, head.args) && !condition->body.empty());
                WalkChain(condition->body);
            }
            return;
        }
        const ParsedCommand parsed = ParseRedirections(link.first);
        Check(parsed.text.size() <= link.first.size());
        for (const Redirection& redirection : parsed.redirections)
            Check(redirection.fd >= 0 && redirection.fd <= 9 && redirection.duplicateOf <= 9);
        line = link.rest;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const TextLine arguments = LineAt(input, 0);
    const std::string_view line = arguments.next < input.size() ? LineAt(input, arguments.next).text : "";
    const BatchArguments batch = MakeBatchArguments("X:\\dir\\run.cmd", arguments.text, "X:\\dir\\run.cmd");
    const VariableLookup none = [](std::string_view) { return std::optional<std::string>(); };
    const VariableLookup some = [](std::string_view name) {
        return name.size() == 1 ? std::optional<std::string>("%" + std::string(name) + "%") : std::nullopt;
    };

    // On a command line, with nothing defined, every % stays as written.
    Check(ExpandPercent(line, none, nullptr) == line);
    for (const std::string& expanded : {ExpandPercent(line, some, nullptr), ExpandPercent(line, some, &batch),
                                        ExpandPercent(line, none, &batch)}) {
        if (expanded.size() <= kLongestLine) WalkChain(expanded);
    }
    for (bool stripAlways : {false, true})
        WalkChain(CommandAfterSwitch(line, stripAlways,
                                     [](std::string_view name) { return name.size() % 2 == 0; }));
    if (!line.empty()) (void)FindLabel(input, static_cast<std::size_t>(data[0]) % (size + 1), line);
    return 0;
}
