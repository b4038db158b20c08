/*
 * Holds the helpers behind SektoTest: byte strings in little-endian order, masking of the build
 * banner, and a fixture whose constructor makes a blank machine with drive W: as the folder
 * Sekto32 runs in. AddDisk creates an image under disks/, may write an MBR sector with a boot
 * flag, and records the image, media and extra keys under disk.n in the machine file. ReadSector
 * and WriteSector reach the image in 512-byte sectors, and ReadUia and WriteUia join sectors 62
 * and 61 into one 1024-byte record. Sekto runs the built tool with the machine folder and a time
 * zone in its environment.
 */
#include "tests/infoarea/SektoFixture.h"

#include <bit>
#include <fstream>
#include <regex>

namespace orla::test {

// Each int is narrowed to one char, so zero bytes stay in the string, where a string literal would
// end at its first NUL.
std::string Raw(std::initializer_list<int> bytes) {
    std::string text;
    for (int byte : bytes) text += static_cast<char>(byte);
    return text;
}

// Low byte first: 0x0C01 gives the bytes 01 0C.
std::string Le16(std::uint16_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Low half first, so 0x8021 gives 21 80 00 00.
std::string Le32(std::uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

// The float's bit pattern, laid out by Le32.
std::string Float(float value) { return Le32(std::bit_cast<std::uint32_t>(value)); }

std::string MaskBanners(const std::string& out) {
    // Compiled once and matched as a whole line: month name, day padded with a space or digit,
    // year and time; a banner with any other version text is left as it is.
    static const std::regex banner(
        R"(     --->  Sekto Version 1\.0013 \(WPE\) Built [A-Z][a-z]{2} [ 123][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}  <---\n)");
    return std::regex_replace(out, banner, "<banner>\n");
}

// The current folder is a drive of the machine (W:), so relative file names stay inside it; a drive of its
// own keeps what Sekto32 writes apart from the machine's other files.
SektoTest::SektoTest() : machine_("blank"), cwd_(machine_.folder() / "drives" / "W") {
    // The folder must exist before drive.W.path names it, relative to the machine folder.
    std::filesystem::create_directories(cwd_);
    machine_.Set("drive.W.path=drives/W");
}

std::filesystem::path SektoTest::Image(int disk) const {
    return machine_.folder() / "disks" / ("disk" + std::to_string(disk) + ".img");
}

std::filesystem::path SektoTest::AddDisk(int n, bool active, std::uint64_t size, bool removable,
                                         const std::vector<std::string>& keys) {
    const std::filesystem::path image = Image(n);
    // The braces close the ofstream at once, leaving an empty file; resize_file then grows it to
    // size, with the new bytes reading as zero.
    std::filesystem::create_directories(image.parent_path());
    { std::ofstream(image, std::ios::binary); }
    std::filesystem::resize_file(image, size);
    if (active) {
        SectorBytes mbr{};
        // Offset 446 plus 16: the boot flag of the second entry, while the first entry stays zero.
        mbr[462] = 0x80;  // the second partition entry
        mbr[510] = 0x55;
        mbr[511] = 0xAA;
        // Runs only after the file exists, since WriteSector opens it for reading and writing,
        // which does not create it.
        WriteSector(0, mbr, n);
    }
    const std::string section = "disk." + std::to_string(n) + ".";
    // The same relative path that Image(n) builds from the machine folder.
    machine_.Set(section + "image=disks/disk" + std::to_string(n) + ".img");
    machine_.Set(section + "media=" + (removable ? "removable" : "fixed"));
    for (const std::string& key : keys) machine_.Set(section + key);
    return image;
}

SectorBytes SektoTest::ReadSector(std::uint64_t sector, int disk) const {
    SectorBytes bytes{};
    std::ifstream in(Image(disk), std::ios::binary);
    // A sector past the end of the image fails the read, EXPECT_TRUE reports it, and the bytes not
    // read stay zero.
    in.seekg(static_cast<std::streamoff>(sector * 512));
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    EXPECT_TRUE(in) << "sector " << sector << " of disk " << disk;
    return bytes;
}

void SektoTest::WriteSector(std::uint64_t sector, const SectorBytes& bytes, int disk) const {
    std::fstream out(Image(disk), std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(sector * 512));
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // ASSERT_TRUE in a void helper returns from this helper only; the test goes on after a failed
    // write.
    ASSERT_TRUE(out) << "sector " << sector << " of disk " << disk;
}

UiaBytes SektoTest::ReadUia(int disk) const {
    UiaBytes uia{};
    // Sector 62 gives bytes 0-511 of the record and sector 61 bytes 512-1023, the order WriteUia
    // writes them back.
    const SectorBytes first = ReadSector(62, disk);
    const SectorBytes second = ReadSector(61, disk);
    std::copy(first.begin(), first.end(), uia.begin());
    std::copy(second.begin(), second.end(), uia.begin() + 512);
    return uia;
}

void SektoTest::WriteUia(const UiaBytes& uia, int disk) const {
    SectorBytes first{};
    SectorBytes second{};
    std::copy(uia.begin(), uia.begin() + 512, first.begin());
    std::copy(uia.begin() + 512, uia.end(), second.begin());
    WriteSector(62, first, disk);
    WriteSector(61, second, disk);
}

ToolResult SektoTest::Sekto(const std::vector<std::string>& args, std::optional<std::string> input,
                            const std::string& tz) const {
    RunOptions options;
    // ORLA_MACHINE points the tool at this machine's folder; TZ fixes the time zone of the run.
    options.env = {{"ORLA_MACHINE", machine_.folder().string()}, {"TZ", tz}};
    options.input = std::move(input);
    options.cwd = cwd_;
    return RunBuilt("Sekto32", args, options);
}

}  // namespace orla::test
