// diskpart.exe /s SCRIPT: runs a partitioning script on the machine's disks, stopping at the first command
// that cannot be done, with the tool's exit codes.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/DiskpartRun.h"
#include "sim/wintools/DiskpartScript.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/SystemMessage.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

// Far above any real script; a larger file is not read at all.
constexpr std::size_t kLargestScript = 1 << 20;

// Lines of UTF-8 text, printed in the console's code page.
void Print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) WriteLine(stdout, Utf8ToCp1252(line));
}

// The script's bytes, or the lines saying why it cannot be run.
Result<std::string> ReadScript(const std::string& path) {
    Result<FilePtr> file = OpenFile(path, OpenMode::Read, false);
    if (!file)
        return Error{"DiskPart cannot open the script file " + path + ": " + SystemMessage(file.error()), 0};
    std::string text;
    char buffer[65536];
    std::size_t n;
    while (text.size() <= kLargestScript && (n = std::fread(buffer, 1, sizeof buffer, file->get())) > 0)
        text.append(buffer, n);
    if (std::ferror(file->get())) return Error{"DiskPart cannot read the script file " + path + ".", 0};
    if (text.size() > kLargestScript)
        return Error{"The script file " + path + " is larger than 1 MiB; DiskPart does not run it.", 0};
    return text;
}

}  // namespace

int DiskpartMain(std::string_view commandLine) {
    const std::vector<std::string> args = SplitCommandLine(ArgumentsOf(commandLine));
    if (args.size() != 2 || ToUpperAscii(args[0]) != "/S") {
        // Without a script the tool would ask for commands; here it runs scripts only.
        Print({"The arguments specified for DiskPart are not valid.", "Usage: DISKPART /s <script file>"});
        return kDiskpartBadArguments;
    }
    const std::string path = FullPath(args[1]);
    Result<std::string> bytes = ReadScript(path);
    if (!bytes) {
        Print({bytes.error().message});
        return kDiskpartScriptUnreadable;
    }
    // The kit writes its scripts in the single-byte code page.
    const DiskpartScript script = ParseDiskpartScript(Cp1252ToUtf8(*bytes));
    Print({"DiskPart", ""});
    DiskpartFocus focus;
    for (const DiskpartCommand& command : script.commands) {
        const DiskpartOutcome outcome = RunDiskpartCommand(command, focus);
        if (outcome.lines.empty()) continue;
        Print(outcome.lines);
        Print({""});
        if (outcome.exitCode != kDiskpartSucceeded) return outcome.exitCode;
    }
    if (script.error) {
        Print(script.error->message);
        Print({""});
        return kDiskpartNotValid;
    }
    Print({"Leaving DiskPart..."});
    return kDiskpartSucceeded;
}

}  // namespace orla::sim
