// A machine with disk images made for Sekto32 runs, and the helpers to build and inspect their sectors.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace orla::test {

constexpr std::uint64_t kCylinderBytes = 255ull * 63 * 512;
constexpr std::uint64_t kCylinderSectors = 255ull * 63;

using SectorBytes = std::array<std::uint8_t, 512>;
using UiaBytes = std::array<std::uint8_t, 1024>;

// Bytes to put at an offset of a record; written as a string so texts and "\xFF" escapes read naturally.
struct Patch {
    std::size_t offset;
    std::string bytes;
};

template <std::size_t N>
void Apply(std::array<std::uint8_t, N>& record, const std::vector<Patch>& patches) {
    for (const Patch& patch : patches)
        for (std::size_t i = 0; i < patch.bytes.size(); ++i)
            record.at(patch.offset + i) = static_cast<std::uint8_t>(patch.bytes[i]);
}

// Bytes given as numbers, zero bytes included.
std::string Raw(std::initializer_list<int> bytes);
// The offsets where two records differ, with both bytes; empty when they are equal.
template <std::size_t N>
std::string Differences(const std::array<std::uint8_t, N>& actual,
                        const std::array<std::uint8_t, N>& expected) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i)
        if (actual[i] != expected[i])
            text += "[" + std::to_string(i) + "] is " + std::to_string(actual[i]) + ", expected " +
                    std::to_string(expected[i]) + "; ";
    return text;
}

std::string Le16(std::uint16_t value);
std::string Le32(std::uint32_t value);
std::string Float(float value);

// The banner carries the build date and time: each banner line becomes "<banner>\n".
std::string MaskBanners(const std::string& out);

class SektoTest : public ::testing::Test {
  protected:
    SektoTest();

    // Disk n: a sparse image of the size given, fixed or removable, its MBR with or without an active
    // partition. Extra machine-file keys of [disk.n] go in keys ("bad_sectors=53").
    std::filesystem::path AddDisk(int n, bool active = true, std::uint64_t size = kCylinderBytes,
                                  bool removable = false, const std::vector<std::string>& keys = {});

    SectorBytes ReadSector(std::uint64_t sector, int disk = 0) const;
    void WriteSector(std::uint64_t sector, const SectorBytes& bytes, int disk = 0) const;
    UiaBytes ReadUia(int disk = 0) const;  // sector 62 then 61
    void WriteUia(const UiaBytes& uia, int disk = 0) const;

    // Sekto32 on the machine, in the test's current folder, in UTC unless tz says otherwise.
    ToolResult Sekto(const std::vector<std::string>& args, std::optional<std::string> input = std::nullopt,
                     const std::string& tz = "UTC") const;
    const std::filesystem::path& cwd() const { return cwd_; }
    std::filesystem::path Image(int disk = 0) const;

    TestMachine machine_;
    std::filesystem::path cwd_;  // the folder of drive W:
};

}  // namespace orla::test
