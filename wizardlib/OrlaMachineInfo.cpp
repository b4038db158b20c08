/*
 * Answers machine questions for the wizard. The firmware identity strings are cached in the
 * object, while the drive and volume probes query the platform on every call. The three firmware
 * getters share ReadFirmware, which fills all three fields at once, so whichever getter runs first
 * also primes the other two. The SKU comes from walking the raw SMBIOS table with WalkSmbios.
 */
#include "OrlaMachineInfo.h"

#include <cstdio>

#include "DriveScan.h"
#include "SmbiosWalk.h"
#include "platform/IniFile.h"
#include "platform/Drives.h"
#include "platform/Prompt.h"
#include "platform/RawDisk.h"
#include "platform/SystemInfo.h"

namespace {

constexpr int kRotationRateWord = 217;
constexpr std::uint16_t kNonRotatingMedia = 1;

std::string PhysicalDriveName(int drive) {
    char name[32];
    // Builds the raw device path; for example, drive 2 gives \\.\PhysicalDrive2.
    std::snprintf(name, sizeof name, "\\\\.\\PhysicalDrive%d", drive);
    return name;
}

}  // namespace

void OrlaMachineInfo::ReadFirmware() {
    auto firmware = orla::GetFirmwareInfo();
    // On failure every field keeps its old value, so the calling getter returns empty and tries
    // again on the next call.
    if (!firmware) return;
    manufacturer_ = firmware->manufacturer;
    productName_ = firmware->model;
    systemId_ = std::string(orla::TrimWhiteSpace(firmware->baseboard));
}

std::string OrlaMachineInfo::GetManufacturer() {
    // A field that the firmware itself reports as empty makes every call read the firmware again.
    if (manufacturer_.empty()) ReadFirmware();
    return manufacturer_;
}

std::string OrlaMachineInfo::GetProductName() {
    if (productName_.empty()) ReadFirmware();
    return productName_;
}

std::string OrlaMachineInfo::GetSystemId() {
    if (systemId_.empty()) ReadFirmware();
    return systemId_;
}

std::string OrlaMachineInfo::GetProductNumber() {
    if (!productNumber_.empty()) return productNumber_;
    auto smbios = orla::GetSmbiosTable();
    // The box appears on every failing call, because nothing is cached until a read succeeds.
    if (!smbios) {
        orla::MessageBox("Fail to Get Machine Infomation.");
        return {};
    }
    productNumber_ = WalkSmbios(smbios->data, smbios->majorVersion, smbios->minorVersion);
    return productNumber_;
}

bool OrlaMachineInfo::IsSolidStateDrive(int drive) {
    auto identify = orla::ReadIdentifyData(drive);
    return identify && (*identify)[kRotationRateWord] == kNonRotatingMedia;
}

bool OrlaMachineInfo::IsFixedDrive(int drive) {
    auto disk =
        orla::OpenPhysicalDrive(PhysicalDriveName(drive), orla::DiskAccess::Read, orla::DiskShare::ReadWrite);
    if (!disk) return false;
    auto geometry = (*disk)->Geometry();
    return geometry && geometry->mediaType == orla::MediaType::Fixed;
}

bool OrlaMachineInfo::ListDrivesOfType(orla::DriveType type, std::vector<std::string>& roots) {
    roots.clear();
    for (const std::string& root : ScannedDriveRoots())
        if (orla::GetDriveType(root) == type) roots.push_back(root);
    return !roots.empty();
}

bool OrlaMachineInfo::HasReadyDriveOfType(orla::DriveType type) {
    std::vector<std::string> roots;
    // The bool result is not needed here: an empty list skips the loop and gives false.
    ListDrivesOfType(type, roots);
    for (const std::string& root : roots)
        if (IsVolumeReady(root)) return true;
    return false;
}

bool OrlaMachineInfo::IsVolumeReady(const std::string& root) { return orla::GetVolumeInformation(root).ok(); }

std::uint32_t OrlaMachineInfo::GetVolumeSizeMB(const std::string& path) {
    auto space = orla::GetDiskFreeSpace(path);
    // Shifting by 20 divides by 1,048,576 and truncates: 500,107,862,016 bytes gives 476,940.
    return space ? static_cast<std::uint32_t>(space->totalBytes >> 20) : 0;
}
