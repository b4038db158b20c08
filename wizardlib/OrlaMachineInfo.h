// Machine identity from the firmware, the kind of the physical drives, and the creator's volume queries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Machine.h"

// The main window owns one object for its whole life; the firmware answers are cached in it, the drive
// and volume queries are asked afresh on every call.
class OrlaMachineInfo {
  public:
    // Computer system manufacturer and model, base board product (blanks removed at both ends). A
    // firmware that cannot be read leaves the answer empty, and the next call asks again.
    std::string GetManufacturer();
    std::string GetProductName();
    std::string GetSystemId();
    // SKU Number of the SMBIOS System Information structure; "Fail to Get Machine Infomation." when the
    // SMBIOS table cannot be read. An empty answer is read again on the next call.
    std::string GetProductNumber();

    // Physical drive n answers IDENTIFY DEVICE with a nominal rotation rate of 1 (non-rotating media).
    static bool IsSolidStateDrive(int drive);
    // Physical drive n exists and its geometry reports fixed media.
    static bool IsFixedDrive(int drive);

    // Every root C: to Z: of the given drive type, in order; true when there is one.
    static bool ListDrivesOfType(orla::DriveType type, std::vector<std::string>& roots);
    // A drive of the type whose volume information can be read (a medium is present).
    static bool HasReadyDriveOfType(orla::DriveType type);
    static bool IsVolumeReady(const std::string& root);
    // Total size of the volume holding path in MiB (kept to 32 bits); 0 when it cannot be read.
    static std::uint32_t GetVolumeSizeMB(const std::string& path);

  private:
    void ReadFirmware();

    std::string manufacturer_;
    std::string productName_;
    std::string systemId_;
    std::string productNumber_;
};
