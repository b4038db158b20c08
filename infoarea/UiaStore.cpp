/*
 * Moves the records between memory and the first track. The two-sector UIA is read and written
 * sector by sector, and the one-sector UIA53 is checked for its signature on reading and stamped
 * with it on writing.
 */
#include "UiaStore.h"

#include "RecordFields.h"

namespace sekto {

orla::Status LoadUia(DiskDevice& disk, UiaRecord& uia) {
    if (disk.ReadSectors(kUiaSector, uia.data(), 1) != 0) return orla::Error{"950400:  Unable to read UIA."};
    if (disk.ReadSectors(kExtendedUiaSector, uia.data() + kSectorBytes, 1) != 0)
        return orla::Error{"950400:  Unable to read extended UIA."};
    return orla::Ok();
}

int SaveUia(DiskDevice& disk, const UiaRecord& uia) {
    int code = disk.WriteSectors(kUiaSector, uia.data(), 1);
    // Sector 61 is written only when sector 62 succeeded. The first failure code is returned, and
    // the disk is closed in either case.
    if (code == 0) code = disk.WriteSectors(kExtendedUiaSector, uia.data() + kSectorBytes, 1);
    disk.Close();
    return code;
}

Uia53Record ReadUia53(DiskDevice& disk) {
    Uia53Record uia53{};
    // A failed read and a missing signature both produce the same all-zero record.
    if (disk.ReadSectors(kUia53Sector, uia53.data(), 1) != 0 ||
        Get32(uia53, uia53::kSignatureAt) != kSignature)
        uia53.fill(0);
    return uia53;
}

int WriteUia53(DiskDevice& disk, Uia53Record& uia53) {
    Set32(uia53, uia53::kSignatureAt, kSignature);
    return disk.WriteSectors(kUia53Sector, uia53.data(), 1);
}

}  // namespace sekto
