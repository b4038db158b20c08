// The services on the machines orla-machine builds for a restore and for a media build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "tests/support/TestSupport.h"
#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/OrlaMachineInfo.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/OrlaPowerChecker.h"

namespace orla::test {
namespace {

// Installs a PromptRecorder as the prompt sink before each test and removes it afterwards, so
// every prompt the code shows is recorded and a test can require that none was shown.
class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prompts_ = std::make_shared<PromptRecorder>();
        SetPrompt(prompts_);
    }
    void TearDown() override { SetPrompt(nullptr); }
    std::shared_ptr<PromptRecorder> prompts_;
};

TEST_F(LayoutTest, RestoreMachine) {
    TestMachine machine("restore",
                        {"--mode", "SSRD", "--ssd", "--second-disk", "--languages", "de-DE,en-US", "--sku",
                         "PN-42#ABA", "--manufacturer", "Vantor", "--model", "Brevik 14"});
    ScopedMachine scoped(machine.folder());
    // The disc state is reset with the program kind and its folder before OrlaDiscInfo is
    // constructed, so the test reads this machine and not the state a previous test left.
    OrlaDiscInfo::Reset(OrlaProgram::Restore, "X:\\Kit");
    OrlaDiscInfo disc;
    EXPECT_EQ(disc.GetMediaRoot(), "E:");
    EXPECT_EQ(disc.GetMediaMode(), "SSRD");
    EXPECT_EQ(disc.GetNumberOfDiscs(), 1);
    std::vector<std::string> languages;
    disc.GetLanguageList(languages);
    EXPECT_EQ(languages, (std::vector<std::string>{"GR", "US"}));

    OrlaMachineInfo info;
    EXPECT_EQ(info.GetManufacturer(), "Vantor");
    EXPECT_EQ(info.GetProductName(), "Brevik 14");
    EXPECT_EQ(info.GetProductNumber(), "PN-42#ABA");
    // The SSD flag marks disk 0 as solid-state; the second disk shows up as a fixed drive that is
    // not.
    EXPECT_TRUE(OrlaMachineInfo::IsSolidStateDrive(0));
    EXPECT_FALSE(OrlaMachineInfo::IsSolidStateDrive(1));
    EXPECT_TRUE(OrlaMachineInfo::IsFixedDrive(1));
    EXPECT_TRUE(prompts_->Texts().empty());

    MessageRecorder window;
    OrlaPowerChecker power(window, MSG_POWER_STATE);
    EXPECT_EQ(power.Poll(), OrlaPowerChecker::kOnMains);
    // Changing the battery status on the live machine shows that each Poll reads the current
    // state.
    machine.Set("battery.status=1");
    EXPECT_EQ(power.Poll(), OrlaPowerChecker::kOnBattery);
}

TEST_F(LayoutTest, CreatorMachineWithASeparateToolsPartition) {
    TestMachine machine("creator", {"--recovery-label", "Recovery_Data"});
    ScopedMachine scoped(machine.folder());
    OrlaDiscInfo::Reset(OrlaProgram::Creator, "C:\\Program Files\\Kit");
    OrlaDiscInfo disc;
    // The creator's machine has no optical drive, only a removable one, so the media root is empty
    // while the source and tools roots are found on D: and F:.
    EXPECT_EQ(disc.GetMediaRoot(), "");  // no recovery disc in the optical drive
    EXPECT_EQ(disc.GetDiscSourceKind(), 2);
    EXPECT_EQ(disc.FindSourceRoot(1), "D:");
    EXPECT_EQ(disc.FindToolsRoot(1), "F:");
    EXPECT_FALSE(OrlaMachineInfo::HasReadyDriveOfType(DriveType::Cdrom));
    EXPECT_TRUE(OrlaMachineInfo::HasReadyDriveOfType(DriveType::Removable));
}

}  // namespace
}  // namespace orla::test
