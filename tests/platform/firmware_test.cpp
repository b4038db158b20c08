// Firmware strings and the SMBIOS table from the machine's [firmware] section.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/SystemInfo.h"
#include "tests/support/TestSupport.h"

namespace orla::test {
namespace {

// dir_ is declared before machine_, so it is built first and its path is valid when machine_ is
// made over it.
class FirmwareTest : public ::testing::Test {
  protected:
    // Replaces the whole machine.ini, so each call leaves only the sections given.
    void Machine(const std::string& ini) { WriteFile(dir_ / "machine.ini", ini); }
    TempDir dir_;
    ScopedMachine machine_{dir_.path()};
};

TEST_F(FirmwareTest, StringsAndTable) {
    Machine(
        "[firmware]\nmanufacturer = Vantor\nmodel = Brevik 14\nbaseboard = SB-42\n"
        "smbios = fw/table.bin\nsmbios_major = 3\nsmbios_minor = 1\n");
    // The file named by smbios is relative to the machine folder; the check at the end expects
    // these six bytes back unchanged.
    WriteFile(dir_ / "fw/table.bin", std::string("\x01\x04\x00\x00\x00\x00", 6));
    auto info = GetFirmwareInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->manufacturer, "Vantor");
    EXPECT_EQ(info->model, "Brevik 14");
    EXPECT_EQ(info->baseboard, "SB-42");
    auto table = GetSmbiosTable();
    ASSERT_TRUE(table) << table.error().message;
    EXPECT_EQ(table->majorVersion, 3);
    EXPECT_EQ(table->minorVersion, 1);
    EXPECT_EQ(table->data, (std::vector<std::uint8_t>{1, 4, 0, 0, 0, 0}));
}

TEST_F(FirmwareTest, Failures) {
    // No firmware section, a firmware section without smbios, and smbios naming an absent file
    // each make the table fail.
    for (const char* ini : {"", "[firmware]\nmanufacturer = x\n", "[firmware]\nsmbios = missing.bin\n"}) {
        Machine(ini);
        EXPECT_FALSE(GetSmbiosTable()) << ini;
    }
    Machine("");
    EXPECT_FALSE(GetFirmwareInfo());
}

TEST(FirmwareWithoutMachineTest, Fails) {
    // A machine made from an empty path makes all three queries fail.
    ScopedMachine none("");
    EXPECT_FALSE(GetFirmwareInfo());
    EXPECT_FALSE(GetSmbiosTable());
    EXPECT_FALSE(GetBatteryStatus());
}

TEST_F(FirmwareTest, BatteryStatusIsReadAfreshEachTime) {
    const struct {
        const char* ini;
        std::optional<int> status;
    } cases[] = {{"", std::nullopt},
                 {"[battery]\nstatus = 2\n", 2},
                 {"[battery]\nstatus = 1\n", 1},
                 {"[battery]\n", std::nullopt}};
    // One fixture machine sees each rewritten ini, so the status is not kept between calls; a
    // [battery] section without status gives no value.
    for (const auto& c : cases) {
        Machine(c.ini);
        EXPECT_EQ(GetBatteryStatus(), c.status) << c.ini;
    }
}

}  // namespace
}  // namespace orla::test
