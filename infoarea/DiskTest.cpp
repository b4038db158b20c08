// /test: every sector of the disk is read, written back as read, read again and compared.
#include <cstdio>

#include "Commands.h"

namespace sekto {

namespace {

// The sector keeps its content; false when a transfer fails or the sector does not read back the same.
bool TestSector(DiskDevice& disk, std::uint64_t sector) {
    Sector original{};
    Sector again{};
    return disk.ReadSectors(sector, original.data(), 1) == 0 &&
           disk.WriteSectors(sector, original.data(), 1) == 0 &&
           disk.ReadSectors(sector, again.data(), 1) == 0 && again == original;
}

}  // namespace

Ending DiskTest(Run& run, const Call&) {
    auto disk = OpenDisk(run.drive);
    if (!disk) return Fatal(run, "unable to open the hard disk...\n");
    const unsigned long long total = disk->TotalSectors();
    std::printf("testing disk to sector %llu...\n", total);
    unsigned long long failed = 0;
    for (unsigned long long sector = 0; sector < total; ++sector) {
        std::printf("testing %08llu\n", sector);
        if (!TestSector(*disk, sector)) ++failed;
    }
    if (failed == 0) {
        std::printf("\ntest completed okay...\n");
    } else {
        std::printf("\ntest failed on %llu sectors...\n", failed);
        run.result = 1;
    }
    return Ending::Save;
}

}  // namespace sekto
