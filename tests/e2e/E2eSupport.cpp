/*
 * Helpers for end-to-end checks against a test machine's folder: parsing an MBR partition table
 * from a raw disk image sector, reading a machine's files and events.log lines, running a wizard
 * program offscreen under an autopilot script, pulling phase ids from a log, and comparing WIM
 * contents. Each WIM helper extracts image 1 with wimlib into its own TempDir, which is deleted
 * once the helper returns, so nothing extracted is shared between calls.
 */
#include "E2eSupport.h"

#include <gtest/gtest.h>
#include <wimlib.h>

#include <algorithm>
#include <fstream>

#include "platform/Files.h"

namespace orla::e2e {

namespace fs = std::filesystem;

namespace {

// Reads four bytes at `at` as little-endian, shifting in from the highest byte down; e.g. bytes 01
// 02 00 00 give 0x201 = 513. The caller keeps at+3 inside the string.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Image 1 of the WIM extracted into folder; false when the WIM does not open or extract.
bool Extract(const fs::path& wim, const fs::path& folder) {
    WIMStruct* handle = nullptr;
    // wimlib returns 0 on success; the handle is freed whether or not the extraction worked.
    if (wimlib_open_wim(wim.c_str(), 0, &handle) != 0) return false;
    const bool done = wimlib_extract_image(handle, 1, folder.c_str(), 0) == 0;
    wimlib_free(handle);
    return done;
}

}  // namespace

// Lets gtest print a Partition in failure messages; the byte fields are cast to int so they print
// as numbers, not characters.
std::ostream& operator<<(std::ostream& out, const Partition& p) {
    return out << "{status " << int(p.status) << ", type " << int(p.type) << ", start " << p.start
               << ", sectors " << p.sectors << "}";
}

// Returns an empty table unless the sector has 512 bytes and the 0x55 0xAA boot signature; the
// four 16-byte entries from offset 446 give status at +0, type at +4, start at +8 and sector count
// at +12, and entries of type 0 are skipped.
std::vector<Partition> PartitionTable(const std::string& sector) {
    std::vector<Partition> table;
    if (sector.size() < 512 || static_cast<unsigned char>(sector[510]) != 0x55 ||
        static_cast<unsigned char>(sector[511]) != 0xAA)
        return table;
    for (std::size_t entry = 446; entry < 510; entry += 16) {
        Partition p{static_cast<std::uint8_t>(sector[entry]), static_cast<std::uint8_t>(sector[entry + 4]),
                    Le32(sector, entry + 8), Le32(sector, entry + 12)};
        if (p.type != 0) table.push_back(p);
    }
    return table;
}

// Reads sector n of disks/disk<disk>.img at offset n*512; since the buffer starts zeroed, bytes
// past the image's end or of a missing image read as '\0'.
std::string DiskSector(const test::TestMachine& machine, int disk, int n) {
    std::ifstream in(machine.folder() / ("disks/disk" + std::to_string(disk) + ".img"), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(n) * 512);
    std::string data(512, '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    return data;
}

// Activates the machine for the read so the Windows path resolves inside its folder; nullopt when
// the file cannot be read.
std::optional<std::string> MachineFile(const test::TestMachine& machine, const std::string& windowsPath) {
    test::ScopedMachine scoped(machine.folder());
    Result<std::string> text = ReadWholeFile(windowsPath);
    if (!text) return std::nullopt;
    return *text;
}

// Lines of the machine's events that start with "<tool>:", in order; a last line without '\n' is
// included.
std::vector<std::string> EventLines(const test::TestMachine& machine, const std::string& tool) {
    std::vector<std::string> lines;
    const std::string all = machine.Events();
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(at, end - at);
        if (line.starts_with(tool + ":")) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Writes the pilot text to a scratch file, passes its path in ORLA_AUTOPILOT and uses Qt's
// offscreen platform so no display is needed; the scratch folder outlives the run since the call
// returns first.
test::ToolResult RunWizard(const test::TestMachine& machine, const std::string& program, const std::string& pilot) {
    test::TempDir scratch;
    const fs::path script = scratch / "pilot.txt";
    test::WriteFile(script, pilot);
    test::RunOptions options;
    options.env = {{"ORLA_AUTOPILOT", script.string()}, {"QT_QPA_PLATFORM", "offscreen"}};
    return machine.Run(program, "", options);
}

// Parses up to four characters after each "Vantor Phase " marker, e.g. "Vantor Phase 5226" gives
// 5226; the search resumes one character past each match.
std::vector<int> PhaseLines(const std::string& log) {
    std::vector<int> phases;
    const std::string marker = "Vantor Phase ";
    for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1))
        phases.push_back(std::stoi(log.substr(at + marker.size(), 4)));
    return phases;
}

// Every regular file in image 1 must exist under folder with the same bytes, and the image must
// hold at least one; extra files in folder are not checked.
void ExpectHoldsImage(const fs::path& wim, const fs::path& folder) {
    test::TempDir extracted;
    ASSERT_TRUE(Extract(wim, extracted.path())) << wim;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(extracted.path())) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), extracted.path());
        ASSERT_TRUE(fs::is_regular_file(folder / relative)) << relative;
        EXPECT_EQ(test::ReadFile(folder / relative), test::ReadFile(entry.path())) << relative;
        ++files;
    }
    EXPECT_GT(files, 0);
}

// Sorted paths relative to the image root with '/' separators; empty when the WIM does not open or
// extract.
std::vector<std::string> WimFiles(const fs::path& wim) {
    test::TempDir extracted;
    std::vector<std::string> files;
    if (!Extract(wim, extracted.path())) return files;
    for (const auto& entry : fs::recursive_directory_iterator(extracted.path()))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), extracted.path()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// path is relative to the image root; nullopt when extraction fails or no regular file lies there.
std::optional<std::string> WimFile(const fs::path& wim, const std::string& path) {
    test::TempDir extracted;
    if (!Extract(wim, extracted.path()) || !fs::is_regular_file(extracted.path() / path)) return std::nullopt;
    return test::ReadFile(extracted.path() / path);
}

// True when no byte differs from '\0', as for a sector read past a disk image's end.
bool AllZero(const std::string& bytes) { return bytes.find_first_not_of('\0') == std::string::npos; }

}  // namespace orla::e2e
