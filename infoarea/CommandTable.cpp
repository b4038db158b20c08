/*
 * Maps a command-line argument to its handler by scanning kCommands from top to bottom. The first
 * entry whose text begins the argument, ignoring case, wins. An entry marked whole matches only
 * the exact text, again ignoring case. The handler gets the whole argument and what follows the
 * entry's text, and its Ending becomes the run's. An unmatched argument shows the help and sets
 * exit code 1.
 */
#include "CommandTable.h"

#include "Commands.h"
#include "Help.h"
#include "Numbers.h"

namespace sekto {

namespace {

struct Command {
    std::string_view text;
    CommandHandler handler;
    // Only "/p" is whole, so "/pia", "/pd" and "/pr:" never reach PrintReport, and an argument
    // such as "/px" matches no entry.
    bool whole = false;  // the argument must equal the text
};

// Matching order: a longer command stands above every shorter one it begins with.
constexpr Command kCommands[] = {
    {"/q:", Query},
    {"/xml", WriteXml},
    {"/k", IncrementRestoreCounter},
    {"/x", IncrementExppro},
    {"/sl", IncrementSlamInSnp},
    {"/rx", ResetExppro},
    {"/carvo", CarvoMbr},
    {"/SET_PXE_MBR", PxeMbr},
    {"/SET_CUST_MBR", CustomerMbr},
    {"/SET_CUST_BACK", CustomerBackup},
    {"/SET_DIAG_MBR", DiagMbr},
    {"/SET_SNP_MBR", SnpMbr},
    {"/SET_SNP_BACK", SnpBackup},
    {"/GET_DNLD_STAGE", ShowDownloadStage},
    {"/rsl", ResetSlamInSnp},
    {"/r", ResetRestoreCounter},
    {"/DashServer", ShowDashServer},
    {"/datapath:", SetDataPath},
    {"/db", VopperInfo},
    {"/dolvicflags", ShowDolvicSwitches},  // above /d, which begins it
    {"/d", DumpSectors},
    {"/l", LoadSectors},
    {"/get:", ValueFile},
    {"/set:", ValueFile},
    {"/pr:", SetProductNumber},
    {"/pia", CheckPiaBit},
    {"/pd", CheckPostDiagRaidBit},
    {"/p", PrintReport, true},
    {"/i", BasicInfo},
    {"/hdd:", ChooseDrive},
    {"/a2", AssetTag2},
    {"/a", AssetTag},
    {"/e:", SetErrorCode},
    {"/macset:", SetMacAddress},
    {"/mac", ShowMacAddress},
    {"/mc", ClearErrorMessage},
    {"/expp:", SetPostProcessingFile},
    {"/SET_DNLD_STAGE:", SetDownloadStage},
    {"/SETSLE", SetSingleLinux},
    {"/sanip", SanServer},
    {"/CHK_DNLD_STAGE:", CheckDownloadStage},
    {"/bmt", MediaType},
    {"/b:", SetBomSize},
    {"/g0:", ClearDashFlags},
    {"/g:", SetDashFlags},
    {"/exg0:", ClearMoreFlags},
    {"/exg:", SetMoreFlags},
    {"/ns:", SetQuorleState},
    {"/o:", SetProductionOrder},
    {"/sig:", SetSoftwareSignature},
    {"/sku:", SetSku},
    {"/sn:", SetSerialNumber},
    {"/sn", ShowSerialNumber},
    {"/et:", SetErrorText},
    {"/chk", CheckErrorCode},
    {"/fls", ListFlags},
    {"/flv", ListFlagsVerbose},
    {"/f", OptionFile},
    {"/cgcurrent:", SetCgCurrent},
    {"/cg:clean", CleanCg},
    {"/cgip", CgServer},
    {"/cgstatus:", SetCgStatus},
    {"/cg", CgInfo},
    {"/SET_CG_POSTP", SetCgPostProcessing},
    {"/c", ClearUiaCommand},
    {"/s:", SetDownloadStage},
    {"/s", ShowDownloadStage},
    {"/z", ClearAllCommand},
    {"/NP", ShowBackupImage},
    {"/t:start", SetCopyStart},
    {"/t:end", SetCopyEnd},
    {"/test", DiskTest},
    {"/v", ShowVersion},
};

// A whole entry compares equal lengths plus a case-free prefix, which amounts to case-insensitive
// equality.
bool Matches(const Command& command, std::string_view arg) {
    if (command.whole) return arg.size() == command.text.size() && StartsWithNoCase(arg, command.text);
    return StartsWithNoCase(arg, command.text);
}

}  // namespace

Ending Dispatch(Run& run, std::string_view arg) {
    for (const Command& command : kCommands) {
        // A match guarantees that arg is at least as long as the text, so substr cannot throw. For
        // "/sn:1234" the value is "1234".
        if (Matches(command, arg)) return command.handler(run, Call{arg, arg.substr(command.text.size())});
    }
    ShowHelpScreens();
    run.result = 1;
    return Ending::Discard;
}

}  // namespace sekto
