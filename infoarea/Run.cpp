/*
 * Carries out how a run ends: fatal reports, the write-back of the UIA53 record, and Finish, which
 * turns a command's Ending into disk writes and an exit code. Commands set run.result and return
 * an Ending, and Finish acts on them once at the end.
 */
#include "Run.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "RecordFields.h"
#include "UiaStore.h"

namespace sekto {

void PrintFatal(std::string_view message) {
    std::printf("Unhandled exception\n\t[%s]\n", std::string(message).c_str());
}

Ending Fatal(Run& run, std::string_view message) {
    PrintFatal(message);
    run.result = 1;
    return Ending::Discard;
}

void StoreUia53(Run& run, Uia53Record& uia53) {
    if (int code = WriteUia53(run.disk, uia53); code != 0) {
        std::fprintf(stderr, "Unable to write the UIA53 sector: %s\n", std::strerror(code));
        run.result = 1;
    }
}

int Finish(Run& run, Ending ending) {
    // Discard writes nothing and returns run.result, which Fatal has set to 1.
    if (ending == Ending::Discard) return run.result;
    // SaveAsRead skips this stamp but still writes the UIA.
    if (ending == Ending::Save) Set32(run.uia, uia::kSignatureAt, kSignature);
    if (int code = SaveUia(run.disk, run.uia); code != 0) {
        std::fprintf(stderr, "Unable to write the UIA sectors: %s\n", std::strerror(code));
        // A failed write sets the exit code to 1 whatever run.result held.
        return 1;
    }
    return run.result;
}

}  // namespace sekto
