// Machine identity: the SMBIOS walk, firmware strings, drive kinds and the creator's volume queries.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ServiceMachine.h"
#include "SmbiosBuilder.h"
#include "wizardlib/OrlaMachineInfo.h"
#include "wizardlib/SmbiosWalk.h"

namespace orla::test {
namespace {

namespace fs = std::filesystem;

// A firmware-information structure with two strings. The walk must skip over it to reach later
// structures.
const Bytes kFirmware = SmbiosStructure(0, 0x18, {0x01, 0x02}, {"Vendor", "1.0"});
// System information whose number index is 3, among the strings A, B and C, so the walk answers
// "C".
const Bytes kSystemSku3 = SystemInformation(3, {"A", "B", "C"});

// The number is read only for versions 2.4 and later. An index of 0 or past the strings, a missing
// structure, or any structure running past the table's end gives "". 8-bit bytes come back as
// UTF-8, for example 0xE9 as é.
TEST(SmbiosWalkTest, Tables) {
    // Dropping the last three bytes leaves the string set without its end inside the table.
    const Bytes truncated(kSystemSku3.begin(), kSystemSku3.end() - 3);
    // Dropping the last two bytes leaves the skipped structure's strings unterminated.
    const Bytes unterminatedFirmware(kFirmware.begin(), kFirmware.end() - 2);
    const struct {
        const char* name;
        Bytes table;
        int major, minor;
        const char* sku;
    } cases[] = {
        {"2.6 with index 3", kSystemSku3, 2, 6, "C"},
        {"3.0", SystemInformation(1, {"SKU-3000"}), 3, 0, "SKU-3000"},
        {"2.4 is the first version with the number", SystemInformation(2, {"x", "SKU"}), 2, 4, "SKU"},
        {"2.3 has no number", kSystemSku3, 2, 3, ""},
        {"1.9", kSystemSku3, 1, 9, ""},
        {"index 0", SystemInformation(0, {"A"}), 2, 4, ""},
        {"after the firmware information", Concat({kFirmware, kSystemSku3}), 2, 6, "C"},
        {"after a structure without strings", Concat({SmbiosStructure(32, 0x0B, {}, {}), kSystemSku3}), 2, 6,
         "C"},
        {"8-bit text", SystemInformation(1, {"Caf\xe9"}), 2, 6, "Caf\u00e9"},
        {"no system information", Concat({kFirmware, SmbiosStructure(127, 4, {}, {})}), 2, 6, ""},
        {"empty table", {}, 2, 6, ""},
        {"formatted area without the number", SmbiosStructure(1, 0x19, {}, {"A"}), 2, 6, ""},
        {"index past the strings", SystemInformation(4, {"A", "B", "C"}), 2, 6, ""},
        {"index past a structure without strings", SystemInformation(1, {}), 2, 6, ""},
        {"string set running past the end", truncated, 2, 6, ""},
        {"formatted area running past the end", Bytes(kSystemSku3.begin(), kSystemSku3.begin() + 20), 2, 6,
         ""},
        {"skipped strings running past the end", unterminatedFirmware, 2, 6, ""},
        {"length shorter than the header", Concat({SmbiosStructure(0, 2, {}, {}), kSystemSku3}), 2, 6, ""},
        {"header cut short", Bytes{1, 0x1B}, 2, 6, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WalkSmbios(c.table, c.major, c.minor), c.sku) << c.name;
}

class MachineInfoTest : public ServiceMachineTest {
  protected:
    // The three firmware strings are always present, and extra adds the SMBIOS keys for a test.
    void Firmware(const std::string& extra) {
        WriteMachine("[firmware]\nmanufacturer = Vantor Computers\nmodel = Brevik 14\nbaseboard = SB-42\n" +
                     extra);
    }
    // Writes the table byte for byte in binary mode, so no newline translation changes it.
    void SmbiosFile(const Bytes& table) {
        std::ofstream out(dir_ / "smbios.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    }
};

// Version 2.7 allows the number, and index 2 selects the second string.
TEST_F(MachineInfoTest, FirmwareStringsAndProductNumber) {
    SmbiosFile(Concat({kFirmware, SystemInformation(2, {"Brevik", "PN-1234#ABA"})}));
    Firmware("smbios = smbios.bin\nsmbios_major = 2\nsmbios_minor = 7\n");
    OrlaMachineInfo info;
    EXPECT_EQ(info.GetManufacturer(), "Vantor Computers");
    EXPECT_EQ(info.GetProductName(), "Brevik 14");
    EXPECT_EQ(info.GetSystemId(), "SB-42");
    EXPECT_EQ(info.GetProductNumber(), "PN-1234#ABA");
    // Cached: the answers stay when the firmware file changes.
    WriteMachine("");
    EXPECT_EQ(info.GetManufacturer(), "Vantor Computers");
    EXPECT_EQ(info.GetProductNumber(), "PN-1234#ABA");
    EXPECT_TRUE(prompts_->Texts().empty());
}

// An unreadable first read is not cached and shows nothing, so the next getter sees the firmware
// written afterwards.
TEST_F(MachineInfoTest, UnreadableFirmwareIsAskedAgainWithoutAMessage) {
    OrlaMachineInfo info;
    EXPECT_EQ(info.GetManufacturer(), "");
    Firmware("");
    EXPECT_EQ(info.GetProductName(), "Brevik 14");
    EXPECT_TRUE(prompts_->Texts().empty());
}

// With no smbios key, or a missing file, each call shows the message and nothing is cached: 2
// setups × 2 calls = 4 texts.
TEST_F(MachineInfoTest, AMissingSmbiosTableIsShownOnEveryCall) {
    for (const char* extra : {"", "smbios = missing.bin\n"}) {
        Firmware(extra);
        OrlaMachineInfo info;
        EXPECT_EQ(info.GetProductNumber(), "");
        EXPECT_EQ(info.GetProductNumber(), "");
    }
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>(4, "Fail to Get Machine Infomation."));
}

// Index 0 gives "" without a message and is not cached, so a rewritten table is read on the next
// call.
TEST_F(MachineInfoTest, AnEmptyProductNumberIsReadAgainQuietly) {
    SmbiosFile(SystemInformation(0, {}));
    Firmware("smbios = smbios.bin\nsmbios_major = 2\nsmbios_minor = 6\n");
    OrlaMachineInfo info;
    EXPECT_EQ(info.GetProductNumber(), "");
    SmbiosFile(SystemInformation(1, {"LATE"}));
    EXPECT_EQ(info.GetProductNumber(), "LATE");
    EXPECT_TRUE(prompts_->Texts().empty());
}

TEST_F(MachineInfoTest, DriveKinds) {
    for (const char* image : {"disk0.img", "disk1.img", "disk2.img"}) {
        // Opening the stream creates the file, and resize_file then makes it 1 MiB.
        std::ofstream out(dir_ / image);
        fs::resize_file(dir_ / image, 1 << 20);
    }
    WriteMachine(
        "[disk.0]\nimage = disk0.img\nmedia = fixed\nrotation = 1\n"
        "[disk.1]\nimage = disk1.img\nmedia = removable\nrotation = 5400\n"
        "[disk.2]\nimage = disk2.img\n"
        "[disk.3]\nimage = missing.img\nrotation = 1\n");
    const struct {
        int disk;
        bool solidState, fixed;
    } cases[] = {{0, true, true}, {1, false, false}, {2, false, true}, {3, false, false}, {4, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(OrlaMachineInfo::IsSolidStateDrive(c.disk), c.solidState) << c.disk;
        EXPECT_EQ(OrlaMachineInfo::IsFixedDrive(c.disk), c.fixed) << c.disk;
    }
}

TEST_F(MachineInfoTest, VolumeQueries) {
    WriteMachine(Drive('C', "fixed", "size_mb = 4096\n") + Drive('D', "cdrom", "media = 0\n") +
                 Drive('E', "removable", "size_mb = 7600\n") + Drive('F', "cdrom", "media = 0\n"));
    // The list is replaced, not appended to: "old" is gone after the first call, and a type with
    // no drives returns false and leaves the list empty.
    std::vector<std::string> roots{"old"};
    EXPECT_TRUE(OrlaMachineInfo::ListDrivesOfType(DriveType::Cdrom, roots));
    EXPECT_EQ(roots, (std::vector<std::string>{"D:", "F:"}));
    EXPECT_FALSE(OrlaMachineInfo::ListDrivesOfType(DriveType::Remote, roots));
    EXPECT_TRUE(roots.empty());

    // Both CD drives have media = 0, so neither is ready, and the unconfigured G: is neither ready
    // nor sized.
    EXPECT_FALSE(OrlaMachineInfo::HasReadyDriveOfType(DriveType::Cdrom));
    EXPECT_TRUE(OrlaMachineInfo::HasReadyDriveOfType(DriveType::Removable));
    EXPECT_TRUE(OrlaMachineInfo::IsVolumeReady("E:"));
    EXPECT_FALSE(OrlaMachineInfo::IsVolumeReady("F:"));
    EXPECT_FALSE(OrlaMachineInfo::IsVolumeReady("G:"));

    EXPECT_EQ(OrlaMachineInfo::GetVolumeSizeMB("C:\\"), 4096u);
    // Only the drive part of the path counts, so a path deep on E: gives E:'s size.
    EXPECT_EQ(OrlaMachineInfo::GetVolumeSizeMB("E:\\PRELOAD\\x"), 7600u);
    EXPECT_EQ(OrlaMachineInfo::GetVolumeSizeMB("G:\\"), 0u);

    // A CD drive without a media key counts as ready.
    WriteMachine(Drive('D', "cdrom") + Drive('F', "cdrom", "media = 0\n"));
    EXPECT_TRUE(OrlaMachineInfo::HasReadyDriveOfType(DriveType::Cdrom));
}

}  // namespace
}  // namespace orla::test
