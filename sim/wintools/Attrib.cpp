// attrib.exe: sets and clears the hidden and system attributes of files, as its namesake does.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

constexpr int kDone = 0, kFailed = 1;

struct Change {
    unsigned set = 0;
    unsigned clear = 0;
    unsigned Named() const { return set | clear; }
};

// "+H", "-s": the attribute bit, or 0 for a word that is no attribute this machine keeps.
unsigned AttributeOf(char letter) {
    switch (letter) {
        case 'H':
        case 'h':
            return attrib::kHidden;
        case 'S':
        case 's':
            return attrib::kSystem;
        default:
            return 0;
    }
}

// The files and folders a path names: the matches of a wildcard in its last component, or the path itself.
std::vector<std::string> Targets(const std::string& path) {
    if (!HasWildcard(NameOf(path)))
        return PathExists(path) ? std::vector<std::string>{path} : std::vector<std::string>{};
    std::vector<std::string> targets;
    for (const FindEntry& entry : FindFiles(path))
        if (!entry.IsFolder()) targets.push_back(JoinPath(FolderOf(path), entry.name));
    return targets;
}

// One file's change. A hidden or system file keeps its attributes unless the command names that attribute,
// so that a file is not uncovered by a change meant for others.
bool Apply(const std::string& path, const Change& change) {
    Result<unsigned> attributes = GetAttributes(path);
    if (!attributes) {
        WriteLine(stdout, (attributes.error().code == EACCES ? "Access denied - " : "File not found - ") +
                              FullPath(path));
        return false;
    }
    if ((*attributes & attrib::kSystem) && !(change.Named() & attrib::kSystem)) {
        WriteLine(stdout, "Not resetting system file - " + FullPath(path));
        return false;
    }
    if ((*attributes & attrib::kHidden) && !(change.Named() & attrib::kHidden)) {
        WriteLine(stdout, "Not resetting hidden file - " + FullPath(path));
        return false;
    }
    const unsigned wanted = (*attributes & ~change.clear) | change.set;
    if (Status set = SetAttributes(path, wanted); !set) {
        WriteLine(stdout, "Access denied - " + FullPath(path));
        return false;
    }
    return true;
}

}  // namespace

int AttribMain(std::string_view commandLine) {
    Change change;
    std::vector<std::string> paths;
    for (const std::string& arg : SplitCommandLine(ArgumentsOf(commandLine))) {
        if (arg.size() == 2 && (arg[0] == '+' || arg[0] == '-') && AttributeOf(arg[1])) {
            unsigned& side = arg[0] == '+' ? change.set : change.clear;
            side |= AttributeOf(arg[1]);
        } else if (!arg.empty() && (arg[0] == '+' || arg[0] == '-' || arg[0] == '/')) {
            // R, A, I, /S and /D are not kept on this machine; saying so beats a change that does nothing.
            WriteLine(stdout, "Parameter format not correct - " + arg);
            return kFailed;
        } else {
            paths.push_back(arg);
        }
    }
    if (change.set & change.clear) {
        WriteLine(stdout, "Parameter format not correct - an attribute is both set and cleared");
        return kFailed;
    }
    if (paths.empty() || !change.Named()) {
        WriteLine(stdout, "Usage: ATTRIB [+H | -H] [+S | -S] PATH...");
        return kFailed;
    }
    int code = kDone;
    for (const std::string& path : paths) {
        const std::vector<std::string> targets = Targets(path);
        if (targets.empty()) {
            WriteLine(stdout, "File not found - " + FullPath(path));
            code = kFailed;
        }
        for (const std::string& target : targets)
            if (!Apply(target, change)) code = kFailed;
    }
    return code;
}

}  // namespace orla::sim
