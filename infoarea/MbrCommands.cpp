// Master boot record commands: copies between the MBR and its spare copies in sectors 1-3, and the PXE boot.
#include <cstdio>

#include "Commands.h"
#include "RecordFields.h"

namespace sekto {

namespace {

constexpr std::int32_t kRestoreBegun = 226;

struct MbrCopy {
    std::uint64_t from;
    std::uint64_t to;
    bool bootFromNetwork;  // INT 18h at the start of the MBR: the next start-up boots from PXE
    const char* readFailure;
    const char* writeFailure;
};

// Result 2 whether or not the copy succeeded; a failure only prints its message.
Ending CopyMbr(Run& run, const MbrCopy& copy) {
    Sector sector{};
    if (run.disk.ReadSectors(copy.from, sector.data(), 1) != 0) {
        std::printf("%s", copy.readFailure);
    } else {
        if (copy.bootFromNetwork) {
            sector[0] = 0xCD;
            sector[1] = 0x18;
        }
        if (run.disk.WriteSectors(copy.to, sector.data(), 1) != 0) std::printf("%s", copy.writeFailure);
    }
    run.result = 2;
    return Ending::Save;
}

constexpr MbrCopy kPxe{kMbrSector, kMbrSector, true, "Read of MBR failed", "Write of MBR failed"};

}  // namespace

Ending CarvoMbr(Run& run, const Call&) {
    Ending ending = CopyMbr(run, kPxe);
    Set32(run.uia, uia::kDownloadStage, kRestoreBegun);
    return ending;
}

Ending PxeMbr(Run& run, const Call&) { return CopyMbr(run, kPxe); }

Ending CustomerMbr(Run& run, const Call&) {
    return CopyMbr(
        run, {kCustomerMbrSector, kMbrSector, false, "Read of Customer MBR failed", "Write of MBR failed"});
}

Ending CustomerBackup(Run& run, const Call&) {
    return CopyMbr(run, {kMbrSector, kCustomerMbrSector, false, "Read of MBR failed", "Write of MBR failed"});
}

Ending DiagMbr(Run& run, const Call&) {
    return CopyMbr(run,
                   {kDiagMbrSector, kMbrSector, false, "Read of Diag MBR failed", "Write of MBR failed"});
}

Ending SnpMbr(Run& run, const Call&) {
    return CopyMbr(run, {kSnpMbrSector, kMbrSector, false, "Read of SNP MBR failed", "Write of MBR failed"});
}

Ending SnpBackup(Run& run, const Call&) {
    return CopyMbr(run, {kMbrSector, kSnpMbrSector, false, "Read of MBR failed", "Write of SNP MBR failed"});
}

}  // namespace sekto
