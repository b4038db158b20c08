// The first track (sectors 0 to 63) of a physical disk in memory, with single sectors written back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/RawDisk.h"

class CHddUtil {
  public:
    static constexpr int kTrackSectors = 64;
    static constexpr std::uint32_t kTrackBytes = kTrackSectors * orla::kSectorSize;

    virtual ~CHddUtil() = default;

    // "Failed to open HDD %d.\n" for the disk.
    static std::string OpenFailureText(int disk);

    // Opens physical disk 0 or 1 for reading and writing; "Failed to open HDD %d.\n" when it cannot.
    int Open(int disk);
    // Reads sectors 0 to 63 into the track buffer; only a full read counts.
    int ReadFirstTrack();
    // Writes buffered sector n (0 to 63) back; only after the track was read.
    int WriteSector(int sector);
    // Copies buffered sector a over buffered sector b and writes sector b.
    int CopySector(int from, int to);

  private:
    static bool InTrack(int sector) { return sector >= 0 && sector < kTrackSectors; }
    bool Writable() const { return device_ && trackRead_; }

    int disk_ = -1;
    std::unique_ptr<orla::RawDisk> device_;
    std::array<std::uint8_t, kTrackBytes> track_{};
    int trackRead_ = 0;
};
