// The commands of the command table: each acts on the run's records and says how the run ends.
#pragma once

#include <string_view>

#include "Run.h"

namespace sekto {

// One command as given: the whole argument, and the text after the command's own text.
struct Call {
    // The whole command-line argument as typed, for example "/SN:1234".
    std::string_view arg;
    // What follows the matched table text, for example "1234"; it is empty for a text such as
    // "/p".
    std::string_view value;
};

using CommandHandler = Ending (*)(Run& run, const Call& call);

// Counters, numbers, flags and texts of the UIA.
Ending IncrementRestoreCounter(Run& run, const Call& call);
Ending IncrementExppro(Run& run, const Call& call);
Ending IncrementSlamInSnp(Run& run, const Call& call);
Ending ResetExppro(Run& run, const Call& call);
Ending ResetSlamInSnp(Run& run, const Call& call);
Ending ResetRestoreCounter(Run& run, const Call& call);
Ending SetErrorCode(Run& run, const Call& call);
Ending ClearErrorMessage(Run& run, const Call& call);
Ending SetPostProcessingFile(Run& run, const Call& call);
// Bound to both "/SET_DNLD_STAGE:" and "/s:", so the value is the text after either prefix.
Ending SetDownloadStage(Run& run, const Call& call);
Ending SetSingleLinux(Run& run, const Call& call);
Ending SetBomSize(Run& run, const Call& call);
Ending ClearDashFlags(Run& run, const Call& call);
Ending SetDashFlags(Run& run, const Call& call);
Ending ClearMoreFlags(Run& run, const Call& call);
Ending SetMoreFlags(Run& run, const Call& call);
Ending SetQuorleState(Run& run, const Call& call);
Ending SetProductionOrder(Run& run, const Call& call);
Ending SetSoftwareSignature(Run& run, const Call& call);
Ending SetSku(Run& run, const Call& call);
// Bound to "/sn:", which stands above "/sn" and "/s", so "/sn:…" always lands here.
Ending SetSerialNumber(Run& run, const Call& call);
Ending SetErrorText(Run& run, const Call& call);
Ending SetProductNumber(Run& run, const Call& call);
Ending SetCopyStart(Run& run, const Call& call);
Ending SetCopyEnd(Run& run, const Call& call);
Ending SetMacAddress(Run& run, const Call& call);

// Showing and checking values.
Ending ShowDownloadStage(Run& run, const Call& call);
Ending CheckDownloadStage(Run& run, const Call& call);
Ending ShowDashServer(Run& run, const Call& call);
Ending CheckPiaBit(Run& run, const Call& call);
Ending CheckPostDiagRaidBit(Run& run, const Call& call);
// Reached only by an argument equal to "/p" in any case, so its value is always empty.
Ending PrintReport(Run& run, const Call& call);
Ending BasicInfo(Run& run, const Call& call);
Ending ChooseDrive(Run& run, const Call& call);
Ending ShowMacAddress(Run& run, const Call& call);
// Reached by "/sn" without the colon, for example "/sn" or "/snx", since "/sn:" is tried first.
Ending ShowSerialNumber(Run& run, const Call& call);
Ending CheckErrorCode(Run& run, const Call& call);
Ending ListFlags(Run& run, const Call& call);
Ending ListFlagsVerbose(Run& run, const Call& call);
Ending CgInfo(Run& run, const Call& call);
Ending ShowBackupImage(Run& run, const Call& call);
Ending ShowVersion(Run& run, const Call& call);
Ending VopperInfo(Run& run, const Call& call);
Ending WriteXml(Run& run, const Call& call);

// The UIA53 record.
Ending SetDataPath(Run& run, const Call& call);
Ending AssetTag2(Run& run, const Call& call);
// Bound to "/a", below "/a2", so "/a2…" never arrives here.
Ending AssetTag(Run& run, const Call& call);
Ending SanServer(Run& run, const Call& call);
Ending MediaType(Run& run, const Call& call);
Ending SetCgCurrent(Run& run, const Call& call);
// Bound to the full text "/cg:clean", which stands above "/cg".
Ending CleanCg(Run& run, const Call& call);
Ending CgServer(Run& run, const Call& call);
Ending SetCgStatus(Run& run, const Call& call);
Ending SetCgPostProcessing(Run& run, const Call& call);
Ending ShowDolvicSwitches(Run& run, const Call& call);

// Master boot record copies.
Ending CarvoMbr(Run& run, const Call& call);
Ending PxeMbr(Run& run, const Call& call);
Ending CustomerMbr(Run& run, const Call& call);
Ending CustomerBackup(Run& run, const Call& call);
Ending DiagMbr(Run& run, const Call& call);
Ending SnpMbr(Run& run, const Call& call);
Ending SnpBackup(Run& run, const Call& call);

// Queries and value files.
Ending Query(Run& run, const Call& call);
// Bound to both "/get:" and "/set:"; only call.arg tells the two apart.
Ending ValueFile(Run& run, const Call& call);

// Files of the sectors, clearing, the option file and the disk test.
Ending DumpSectors(Run& run, const Call& call);
Ending LoadSectors(Run& run, const Call& call);
// Asks y/n and returns Ending::Save whatever the answer.
Ending ClearUiaCommand(Run& run, const Call& call);
// Returns Ending::Save when declined; when confirmed, it clears the UIA, stores an all-default
// UIA53 record and returns Ending::SaveAsRead.
Ending ClearAllCommand(Run& run, const Call& call);
Ending OptionFile(Run& run, const Call& call);
Ending DiskTest(Run& run, const Call& call);

}  // namespace sekto
