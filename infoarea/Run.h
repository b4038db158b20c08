// The state of one run of Sekto32 and the ways a command can end it.
#pragma once

#include <string_view>

#include "DiskDevice.h"
#include "UiaLayout.h"

namespace sekto {

struct Run {
    DriveSelection& drive;
    DiskDevice disk;
    bool quiet = false;
    UiaRecord uia{};
    int result = 0;  // the exit code of a normal end
};

enum class Ending {
    Save,        // normal end: the signature is set and the UIA saved
    SaveAsRead,  // the UIA is saved without setting the signature
    Discard,     // nothing is written
};

// "Unhandled exception" with the message; the run ends with exit code 1 and nothing saved.
void PrintFatal(std::string_view message);
Ending Fatal(Run& run, std::string_view message);

// Writes the UIA53 record back (stamping its signature); a failure is reported and makes the exit code 1.
void StoreUia53(Run& run, Uia53Record& uia53);

// Saves the UIA as the ending says and gives the exit code.
int Finish(Run& run, Ending ending);

}  // namespace sekto
