// Image.exe: "/restore WIM TARGET [SCRATCH...] [/REF]" and "/Backup FOLDER WIM [/BOOT]".
#include "sim/wintools/Image.h"

#include <string>
#include <variant>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/ImageApply.h"
#include "sim/wintools/ImageCapture.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

constexpr std::string_view kUsage =
    "Usage: Image.exe /restore WIM TARGET [SCRATCH] [/REF]\r\n"
    "       Image.exe /Backup FOLDER WIM [/BOOT]";

struct ImageCommand {
    enum class Kind { Restore, Backup } kind = Kind::Restore;
    std::vector<std::string> paths;
    bool flag = false;  // /REF for a restore, /BOOT for a backup
};

// A lone "/" needs more than one character to be an option, so it is taken as a path.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '/'; }

// The command, or the reason the command line is none of the tool's forms.
std::variant<ImageCommand, std::string> ParseImageCommand(const std::vector<std::string>& args) {
    // Each refusal returns only its reason; ImageMain prefixes "Image: " and prints the usage
    // after it.
    if (args.empty()) return std::string("no action given");
    ImageCommand command;
    // Actions match in any case, so "/backup" selects Backup, while error messages quote the
    // argument as typed.
    const std::string action = ToUpperAscii(args[0]);
    if (action == "/RESTORE")
        command.kind = ImageCommand::Kind::Restore;
    else if (action == "/BACKUP")
        command.kind = ImageCommand::Kind::Backup;
    else
        return "unknown action '" + args[0] + "'";
    // Only the chosen action's flag is accepted: "/BOOT" given with /restore falls to the
    // unknown-option error.
    const std::string flag = command.kind == ImageCommand::Kind::Restore ? "/REF" : "/BOOT";
    // Options may stand anywhere among the paths, and paths keep their order; a repeated flag just
    // sets it again.
    for (size_t i = 1; i < args.size(); ++i) {
        if (!IsOption(args[i]))
            command.paths.push_back(args[i]);
        else if (ToUpperAscii(args[i]) == flag)
            command.flag = true;
        else
            return "unknown option '" + args[i] + "' for " + args[0];
    }
    // A restore may name more folders after its target: scratch space this tool does not need.
    const bool restore = command.kind == ImageCommand::Kind::Restore;
    if (command.paths.size() < 2 || (!restore && command.paths.size() > 2))
        return args[0] + (restore ? " takes an image file and a target folder"
                                  : " takes a folder and an image file, nothing more");
    return command;
}

}  // namespace

ImageFailure ImageError(int exitCode, std::string_view what, std::string_view why) {
    return {exitCode, "Image: cannot " + std::string(what) + ": " + std::string(why)};
}

int ImageMain(std::string_view commandLine) {
    const auto parsed = ParseImageCommand(SplitCommandLine(ArgumentsOf(commandLine)));
    if (const std::string* reason = std::get_if<std::string>(&parsed)) {
        WriteLine(stderr, "Image: " + *reason + ".");
        WriteLine(stderr, kUsage);
        return kImageBadArguments;
    }
    // Parsing guarantees at least two paths, so the first two exist; a restore's further scratch
    // paths are dropped here.
    const ImageCommand& command = std::get<ImageCommand>(parsed);
    const std::optional<ImageFailure> failure =
        command.kind == ImageCommand::Kind::Restore
            ? ApplyImage({command.paths[0], command.paths[1], command.flag})
            : CaptureImage({command.paths[0], command.paths[1], command.flag});
    // The apply or capture prints its own progress lines; only a failure's line is written here,
    // and its exit code is returned.
    if (!failure) return kImageDone;
    WriteLine(stderr, failure->line);
    return failure->exitCode;
}

}  // namespace orla::sim
