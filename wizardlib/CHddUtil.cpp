/*
 * Opens a physical disk by number, keeps its first 64 sectors in a buffer and writes single
 * sectors back from that buffer. Open must succeed and ReadFirstTrack must fill the buffer before
 * WriteSector or CopySector do anything; each failing step returns 0, most after showing a message
 * box.
 */
#include "CHddUtil.h"

#include <cstdio>
#include <cstring>

#include "platform/Prompt.h"

std::string CHddUtil::OpenFailureText(int disk) {
    return "Failed to open HDD " + std::to_string(disk) + ".\n";
}

int CHddUtil::Open(int disk) {
    // Disk numbers 2 and above return 0 at once, with no message and with the current device left
    // as it was.
    if (disk >= 2) return 0;
    disk_ = disk;
    char path[100];
    std::snprintf(path, sizeof path, "\\\\.\\PhysicalDrive%1d", disk);
    // The earlier device is released before the new open, so after a failed open no device is held
    // and ReadFirstTrack returns 0.
    device_.reset();
    auto device = orla::OpenPhysicalDrive(path, orla::DiskAccess::ReadWrite, orla::DiskShare::ReadWrite);
    if (!device) {
        orla::MessageBox(OpenFailureText(disk));
        return 0;
    }
    device_ = std::move(*device);
    // A newly opened disk has no track read yet, so writes wait for the next ReadFirstTrack.
    trackRead_ = 0;
    return 1;
}

int CHddUtil::ReadFirstTrack() {
    if (!device_) return 0;
    // The transfer is positioned, so there is no separate seek to fail; a short read fails the call.
    trackRead_ = device_->ReadAt(0, track_.data(), kTrackBytes) ? 1 : 0;
    if (!trackRead_) {
        orla::MessageBox("Failed to read HDD.\n");
        return 0;
    }
    return 1;
}

int CHddUtil::WriteSector(int sector) {
    if (!Writable() || !InTrack(sector)) return 0;
    // The buffer starts at sector 0, so a sector's offset on the disk and in the buffer are the
    // same, sector 6 lying at 6 * kSectorSize in both.
    const std::uint64_t offset = static_cast<std::uint64_t>(sector) * orla::kSectorSize;
    if (!device_->WriteAt(offset, track_.data() + offset, orla::kSectorSize)) {
        orla::MessageBox("Failed to write HDD.\n");
        return 0;
    }
    return 1;
}

int CHddUtil::CopySector(int from, int to) {
    // Copying a sector onto itself counts as a failure and writes nothing.
    if (!Writable() || !InTrack(from) || !InTrack(to) || from == to) return 0;
    std::memcpy(track_.data() + to * orla::kSectorSize, track_.data() + from * orla::kSectorSize,
                orla::kSectorSize);
    return WriteSector(to);
}
