// cscript.exe [//OPTION...] SCRIPT [ARGUMENTS...]
#include "sim/wintools/Cscript.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

struct ScriptHandler {
    std::string_view name;  // upper case
    int (*run)(const std::vector<std::string>& args);
};

// Handlers are found by the upper-cased file name alone, so a script of that name in any folder
// gets the handler.
constexpr ScriptHandler kScripts[] = {{"MBRINST.VBS", RunMbrinst}, {"RWINI.VBS", RunRwini}};

}  // namespace

int CscriptMain(std::string_view commandLine) {
    // The host's own options (//Nologo, //B, ...) change nothing here: there is no banner and no dialog.
    std::vector<std::string> args;
    // Every argument starting with "//" is dropped wherever it stands, also after the script name,
    // so no handler sees one.
    for (std::string& arg : SplitCommandLine(ArgumentsOf(commandLine)))
        if (!arg.starts_with("//")) args.push_back(std::move(arg));
    if (args.empty()) {
        WriteLine(stderr, "cscript: no script named. Usage: cscript [//Nologo] [//B] SCRIPT [ARGUMENTS...]");
        return 1;
    }
    // The script is made a full path first; a folder of that name counts as not found.
    const std::string script = FullPath(args[0]);
    if (!PathExists(script) || IsFolder(script)) {
        WriteLine(stderr, "cscript: cannot find the script file " + script + ".");
        return 1;
    }
    const std::string name(NameOf(script));
    args.erase(args.begin());
    // The handler gets only the arguments after the script name, and its return value is the exit
    // code.
    for (const ScriptHandler& handler : kScripts)
        if (handler.name == ToUpperAscii(name)) return handler.run(args);
    // The handled names, comma separated, are listed in the error message.
    std::string known;
    for (const ScriptHandler& handler : kScripts)
        known += (known.empty() ? "" : ", ") + std::string(handler.name);
    WriteLine(stderr, "cscript: no handler for script " + name + " (this script host runs " + known + ").");
    return 1;
}

}  // namespace orla::sim
