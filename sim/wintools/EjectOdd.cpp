// EjectOdd.exe: opens an optical drive's tray, so its disc leaves the machine.
#include <cctype>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/MachineRecord.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

constexpr int kEjected = 0, kBadCommandLine = 2, kNoSuchDrive = 3, kFailed = 4;

// "D:" or "D:\" in any case: the drive letter, upper case; 0 for anything else.
char DriveLetter(std::string_view root) {
    const bool shaped = (root.size() == 2 || (root.size() == 3 && root[2] == '\\')) && root[1] == ':' &&
                        std::isalpha(static_cast<unsigned char>(root[0]));
    return shaped ? static_cast<char>(std::toupper(static_cast<unsigned char>(root[0]))) : 0;
}

}  // namespace

int EjectOddMain(std::string_view commandLine) {
    const std::vector<std::string> args = SplitCommandLine(ArgumentsOf(commandLine));
    // The creator passes an empty root when no disc was ever found; that is refused like any other.
    const char letter = args.size() == 2 && EqualsNoCase(args[0], "/driver") ? DriveLetter(args[1]) : 0;
    if (!letter) {
        WriteLine(stderr, "EjectOdd: no drive given. Usage: EjectOdd.exe /driver D:");
        return kBadCommandLine;
    }
    const std::string root = std::string(1, letter) + ":";
    const MachineState machine = LoadMachine();
    const auto drive = machine.drives.find(letter);
    if (drive == machine.drives.end()) {
        WriteLine(stderr, "EjectOdd: there is no drive " + root + ".");
        return kNoSuchDrive;
    }
    if (drive->second.type != DriveType::Cdrom) {
        WriteLine(stderr, "EjectOdd: " + root + " is not an optical drive.");
        return kNoSuchDrive;
    }
    // An empty drive opens its tray too; only a disc leaving is a change of the machine.
    if (!drive->second.hasMedium) return kEjected;
    Result<bool> changed =
        ChangeMachineKey("EjectOdd", "drive." + std::string(1, letter), "media", "0", root + " ejected");
    if (!changed) {
        WriteLine(stderr, "EjectOdd: cannot eject " + root + ": " + changed.error().message);
        return kFailed;
    }
    return kEjected;
}

}  // namespace orla::sim
