// drvload.exe: loads a driver from its .inf file by recording it in the machine file.
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/MachineRecord.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

// Returns 0 once the driver is recorded; 1 when there is not exactly one argument; 2 when the path
// is missing, names a folder, or cannot be recorded in the machine file.
int DrvloadMain(std::string_view commandLine) {
    const std::vector<std::string> args = SplitCommandLine(ArgumentsOf(commandLine));
    if (args.size() != 1) {
        WriteLine(stderr, "Usage: DrvLoad <path to .inf file>");
        return 1;
    }
    // The argument is made a full path before any check, so every message and the record name the
    // same path.
    const std::string path = FullPath(args[0]);
    if (!PathExists(path) || IsFolder(path)) {
        WriteLine(stderr, "DrvLoad: Unable to load " + path + ", error 0x80070002.");
        return 2;
    }
    Result<bool> recorded = ChangeMachineKey("drvload", "drivers", path, "loaded", "loaded " + path);
    // A failure to record ends with the same exit code as a missing file, with the record's own
    // message appended.
    if (!recorded) {
        WriteLine(stderr, "DrvLoad: Unable to load " + path + ": " + recorded.error().message);
        return 2;
    }
    WriteLine(stdout, "DrvLoad: Successfully loaded " + path + ".");
    return 0;
}

}  // namespace orla::sim
