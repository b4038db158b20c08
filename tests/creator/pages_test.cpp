// The creator's own pages: their texts by control id, the hidden options, the drive lists and what they
// tell the main window.
#include <gtest/gtest.h>

#include <QComboBox>

#include "CreatorWindow.h"
#include "creator/OrlaMediaSelectDlg.h"
#include "creator/OrlaWelcomeMenuDlg.h"
#include "platform/DeviceWatch.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/OrlaDialog.h"

using namespace orla::test;
using orla::ui::OrlaDialog;

namespace {

std::string ControlText(const OrlaDialog& window, int id) {
    QWidget* control = window.Page()->Control(id);
    return control ? orla::ui::ControlText(control).toStdString() : "<none>";
}

}  // namespace

TEST(CreatorPagesTest, TheWelcomeMenuShowsItsTextsAndHidesTheSourceOptions) {
    CreatorTestMachine machine;
    CreatorWindow w;
    ASSERT_EQ(w.window->CurrentPage(), mediant::OrlaWelcomeMenuDlg::kPage);
    const std::pair<int, std::string> texts[] = {{1059, "Welcome"},
                                                 {1060, "Makes a stick.\n\nKeep it safe.\n"},
                                                 {1062, "Partition"},
                                                 {1063, "Discs"},
                                                 {1069, "Bottom"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(ControlText(*w.window, id), text) << id;
    for (int id : {1062, 1063}) EXPECT_TRUE(w.window->Page()->Control(id)->isHidden()) << id;
    EXPECT_EQ(w.window->Page()->GetChoice(), 1);
}

TEST(CreatorPagesTest, TheMediaPageListsRemovableDrivesAndHidesTheOpticalList) {
    CreatorTestMachine machine;
    // A second removable drive without a medium is listed too; an optical drive is not a target.
    machine.Change([&](orla::IniFile& ini) {
        ini.Set("drive.K", "type", "removable");
        ini.Set("drive.K", "path", "drives/K");
        ini.Set("drive.K", "media", "0");
    });
    CreatorWindow w;
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), mediant::OrlaMediaSelectDlg::kPage);
    const std::pair<int, std::string> texts[] = {
        {1066, "Choose"}, {1067, "Pick a drive.\n\n"}, {1015, "Disc drive"}, {1068, "Foot"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(ControlText(*w.window, id), text) << id;
    QComboBox* targets = w.Combo(mediant::OrlaMediaSelectDlg::kTargets);
    ASSERT_EQ(targets->count(), 2);
    EXPECT_EQ(targets->itemText(0).toStdString(), "E:");
    EXPECT_EQ(targets->itemText(1).toStdString(), "K:");
    auto* page = dynamic_cast<mediant::OrlaMediaSelectDlg*>(w.window->Page());
    EXPECT_EQ(page->GetTargetDrive(), "E:");
    // A choice of the list is the target from then on.
    targets->setCurrentIndex(1);
    EXPECT_EQ(page->GetTargetDrive(), "K:");
    for (int id : {1015, 1065}) EXPECT_TRUE(w.window->Page()->Control(id)->isHidden()) << id;
    // The recovery partition source needs no optical drive: its list is disabled as well.
    EXPECT_FALSE(w.window->Page()->Control(1065)->isEnabled());
}

TEST(CreatorPagesTest, NextStaysAsTheWelcomeMenuLeftItWhenNoStickHasAMedium) {
    CreatorTestMachine machine;
    CreatorWindow w;
    w.Click(OrlaDialog::kNext);
    ASSERT_EQ(w.window->CurrentPage(), 5003);
    // The page posts MSG_ENABLE_CONTROL only when a stick has a medium; a device change always does.
    w.Button(OrlaDialog::kNext)->setEnabled(false);
    w.Post(orla::kDeviceChangeMessage, orla::kDeviceArrival, orla::kMediaChangeFlag, "E");
    EXPECT_TRUE(w.Button(OrlaDialog::kNext)->isEnabled());
    machine.SetMedium('E', false);
    w.Post(orla::kDeviceChangeMessage, orla::kDeviceRemoveComplete, orla::kMediaChangeFlag, "E");
    EXPECT_FALSE(w.Button(OrlaDialog::kNext)->isEnabled());
    auto* page = dynamic_cast<mediant::OrlaMediaSelectDlg*>(w.window->Page());
    EXPECT_EQ(page->GetTargetDrive(), "");
}
