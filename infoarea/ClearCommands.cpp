// /c and /z: clearing the UIA after the user confirms.
#include <cstdio>

#include "Commands.h"
#include "Console.h"
#include "RecordFields.h"
#include "UiaStore.h"

namespace sekto {

Ending ClearUiaCommand(Run& run, const Call&) {
    std::printf("Do you really want to clear the UIA? (y/n) ");
    if (AnswerIsYes()) {
        ClearUia(run.uia);
        std::printf("UIA Cleared!\n");
    }
    return Ending::Save;
}

Ending ClearAllCommand(Run& run, const Call&) {
    std::printf("Do you really want to clear the UIA including signature? (y/n) ");
    if (!AnswerIsYes()) return Ending::Save;
    ClearUia(run.uia);
    Uia53Record uia53{};
    StoreUia53(run, uia53);  // sector 53 keeps only its signature
    std::printf("UIA Cleared!\n");
    return Ending::SaveAsRead;
}

}  // namespace sekto
