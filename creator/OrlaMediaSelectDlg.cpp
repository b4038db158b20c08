#include "OrlaMediaSelectDlg.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "platform/DeviceWatch.h"
#include "platform/Drives.h"
#include "wizardlib/DriveScan.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/TextComposition.h"

namespace mediant {

namespace {

using orla::ui::Join;

bool HasMedium(const std::string& root) { return static_cast<bool>(orla::GetVolumeInformation(root)); }

// Lists the drives of the type (only those with a medium when asked); selects the first entry when some
// listed drive has a medium, storing its text. True when one has.
bool Fill(QComboBox* combo, std::string& chosen, orla::DriveType type, bool onlyWithMedium) {
    // The list is the page's own doing: no selection change reaches the handlers while it is refilled.
    const QSignalBlocker quiet(combo);
    combo->clear();
    chosen.clear();
    bool anyMedium = false;
    for (const std::string& root : ScannedDriveRoots()) {
        if (orla::GetDriveType(root) != type) continue;
        const bool medium = HasMedium(root);
        anyMedium = anyMedium || medium;
        if (medium || !onlyWithMedium) combo->addItem(QString::fromStdString(root));
    }
    // Without a medium nothing is chosen (the list would show its first entry otherwise).
    combo->setCurrentIndex(anyMedium ? 0 : -1);
    if (anyMedium) chosen = combo->itemText(0).toStdString();
    return anyMedium;
}

}  // namespace

OrlaMediaSelectDlg::OrlaMediaSelectDlg(orla::ui::PageEnvironment environment, QWidget* parent)
    : OrlaContentDialog(1066, kTemplate, std::move(environment), parent) {}

QComboBox* OrlaMediaSelectDlg::Combo(int id) const { return qobject_cast<QComboBox*>(Control(id)); }

void OrlaMediaSelectDlg::PreInitDialog() {
    SetItemText(1066, Text(80));
    SetItemText(1067, orla::ui::ComposeText(Texts(), {{81, Join::Paragraph}}));
    SetItemText(kOpticalLabel, Text(82));
    SetItemText(1068, Text(83));
}

bool OrlaMediaSelectDlg::FillTargets() {
    return Fill(Combo(kTargets), target_, orla::DriveType::Removable, false);
}

bool OrlaMediaSelectDlg::FillOpticalDrives() {
    return Fill(Combo(kOpticalDrives), optical_, orla::DriveType::Cdrom, true);
}

void OrlaMediaSelectDlg::OnInitDialog() {
    OrlaContentDialog::OnInitDialog();
    const bool target = FillTargets();
    Control(kOpticalLabel)->hide();
    Combo(kOpticalDrives)->hide();
    const bool optical = GetChoice() != 1 && FillOpticalDrives();
    if (target && (GetChoice() == 1 || optical)) PostToParent(MSG_ENABLE_CONTROL, 1005, 1);
    for (auto [id, chosen] : {std::pair{kTargets, &target_}, std::pair{kOpticalDrives, &optical_}}) {
        QComboBox* combo = Combo(id);
        connect(combo, &QComboBox::currentIndexChanged, this,
                [combo, chosen = chosen] { *chosen = combo->currentText().toStdString(); });
    }
}

void OrlaMediaSelectDlg::OnMessage(const orla::Message& message) {
    if (message.id != orla::kDeviceChangeMessage) return;
    const bool target = FillTargets();
    const bool optical = FillOpticalDrives();
    PostToParent(MSG_ENABLE_CONTROL, 1005, target && (GetChoice() == 1 || optical));
}

}  // namespace mediant
