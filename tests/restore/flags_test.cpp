// The flag files the end of a restore leaves in the restored system.
#include <gtest/gtest.h>

#include "restore/RestoreFlags.h"
#include "tests/support/TestSupport.h"

using namespace revald;

namespace {

// Each flag becomes "path=content", so a whole list compares in order with one EXPECT_EQ and
// prints readably on failure.
std::vector<std::string> Describe(const std::vector<FlagFile>& flags) {
    std::vector<std::string> out;
    for (const FlagFile& flag : flags) out.push_back(flag.path + "=" + flag.content);
    return out;
}

}  // namespace

// As the cases expect, the window mode picks the USER, FACT or SERV flag (5100, 5101, 5102), only
// SSRD media add UTIL\SSRD.FLG, and the language adds an empty SSRD_<code>.FLG.
TEST(RestoreFlagsTest, MediaModeWindowModeAndLanguageChooseTheFlags) {
    struct Case {
        const char* mediaMode;
        int mode;
        const char* language;
        std::vector<std::string> flags;
    } cases[] = {
        {"SSRD",
         5100,
         "US",
         {"Z:\\SYSTEM.SAV\\UTIL\\SSRD.FLG=SSRD", "Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG=SSRD_USER",
          "Z:\\System.sav\\Flags\\SSRD_US.FLG="}},
        {"SSRD",
         5101,
         "GR",
         {"Z:\\SYSTEM.SAV\\UTIL\\SSRD.FLG=SSRD", "Z:\\SYSTEM.SAV\\Flags\\SSRD_FACT.FLG=SSRD_FACT",
          "Z:\\System.sav\\Flags\\SSRD_GR.FLG="}},
        {"RP",
         5102,
         "JP",
         {"Z:\\SYSTEM.SAV\\Flags\\SSRD_SERV.FLG=SSRD_SERV", "Z:\\System.sav\\Flags\\SSRD_JP.FLG="}},
        {"UCRD",
         5100,
         "US",
         {"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG=SSRD_USER", "Z:\\System.sav\\Flags\\SSRD_US.FLG="}},
    };
    // The failure message joins media mode and window mode, as in SSRD5100.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(RestoredSystemFlags(c.mediaMode, c.mode, c.language)), c.flags)
            << c.mediaMode << c.mode;
    // The solid-state flag takes no arguments and is the same for every mode.
    EXPECT_EQ(SolidStateFlag().path, "Z:\\SYSTEM.SAV\\Util\\SSD.FLG");
    EXPECT_EQ(SolidStateFlag().content, "SSD+HDD");
}

// Only Z: is declared, and SYSTEM.SAV\Flags does not exist before the first write, so WriteFlag
// has to make the folders.
TEST(RestoreFlagsTest, AFlagIsWrittenWithoutALineBreakIntoAFolderMadeForIt) {
    orla::test::TempDir dir;
    std::filesystem::create_directories(dir / "drives/Z");
    orla::test::WriteFile(dir / "machine.ini", "[drive.Z]\ntype = fixed\npath = drives/Z\n");
    orla::test::ScopedMachine machine(dir.path());
    ASSERT_TRUE(WriteFlag({"Z:\\SYSTEM.SAV\\Flags\\SSRD_USER.FLG", "SSRD_USER"}));
    ASSERT_TRUE(WriteFlag({"Z:\\System.sav\\Flags\\SSRD_US.FLG", ""}));
    // The second flag, written through System.sav, is read back from the same SYSTEM.SAV folder as
    // the first.
    EXPECT_EQ(orla::test::ReadFile(dir / "drives/Z/SYSTEM.SAV/Flags/SSRD_USER.FLG"), "SSRD_USER");
    EXPECT_EQ(orla::test::ReadFile(dir / "drives/Z/SYSTEM.SAV/Flags/SSRD_US.FLG"), "");
    // Y: is absent from machine.ini, so the write fails and its message names the whole path.
    const orla::Status refused = WriteFlag({"Y:\\SYSTEM.SAV\\UTIL\\SSRD.FLG", "SSRD"});
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("Y:\\SYSTEM.SAV\\UTIL\\SSRD.FLG"), std::string::npos);
}
