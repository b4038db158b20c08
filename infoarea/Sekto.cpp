/*
 * Runs one invocation of the program. It checks the argument count and acts on the second
 * argument, which may select a drive, ask for quiet output or complete a sector copy. It then
 * opens the disk, loads the UIA, and either prints the report or dispatches the first argument to
 * a command. Finish saves according to the command's Ending. The help and copy cases return before
 * the disk is opened for the UIA.
 */
#include "Sekto.h"

#include <cstdio>

#include "Banner.h"
#include "CommandTable.h"
#include "Help.h"
#include "Numbers.h"
#include "Reports.h"
#include "SectorCopy.h"
#include "UiaStore.h"

namespace sekto {

namespace {

constexpr std::size_t kMostArguments = 2;

bool IsQuiet(std::string_view arg) {
    return StartsWithNoCase(arg, "/quiet") || StartsWithNoCase(arg, "/mute");
}

}  // namespace

int RunSekto(const std::vector<std::string>& args) {
    // Three or more arguments show help and exit with 1 without touching the disk.
    if (args.size() > kMostArguments) {
        ShowHelpScreens();
        return 1;
    }
    DriveSelection drive;
    bool quiet = false;
    if (args.size() < kMostArguments) {
        PrintBanner();
    } else {
        const std::string& first = args[0];
        const std::string& second = args[1];
        // Quiet mode is taken only from the second argument; "/quiet" given as the first argument
        // goes to Dispatch like any other command.
        quiet = IsQuiet(second);
        if (!quiet) PrintBanner();
        if (StartsWithNoCase(second, "/hdd:")) {
            const std::string_view number = After(second, 5);
            if (!SelectDrive(drive, number)) {
                PrintFatal(std::string(kInvalidDrive) + std::string(number));
                return 1;
            }
            PrintBanner();
        } else if (StartsWithNoCase(first, "/read:") && StartsWithNoCase(second, "/write:")) {
            // A copy run is complete in itself: the UIA is neither loaded nor saved.
            const bool copied = CopySector(drive, first, second);
            PrintBanner();
            return copied ? 0 : 1;
        } else if (!quiet) {
            std::printf("Setting default drive 0");
            PrintBanner();
        }
    }

    std::optional<DiskDevice> disk = OpenDisk(drive);
    if (!disk) {
        PrintFatal("unable to open the hard disk...\n");
        return 1;
    }
    // The run takes ownership of the opened disk; quiet controls how commands format their output.
    Run run{drive, std::move(*disk), quiet};
    if (orla::Status loaded = LoadUia(run.disk, run.uia); !loaded) {
        PrintFatal(loaded.error().message);
        return 1;
    }
    Ending ending = Ending::Save;
    // With no arguments, the report is printed and the default Ending::Save applies, so the
    // signature is stamped and the UIA written even on this plain display.
    if (args.empty())
        PrintUiaReport(run.uia, ReadUia53(run.disk));
    else
        ending = Dispatch(run, args[0]);
    return Finish(run, ending);
}

}  // namespace sekto
