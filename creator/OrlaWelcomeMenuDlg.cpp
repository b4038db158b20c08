/*
 * Fills the welcome page's texts from the program's text table and wires its three source options.
 * A click on an option stores a choice, 1 for option 1062 and the disc's source kind for the
 * others, and posts MSG_CONFIRM_CHOICE to the main window. Every option found is hidden, and ids
 * with no button are skipped.
 */
#include "OrlaWelcomeMenuDlg.h"

#include <QAbstractButton>

#include "wizardlib/OrlaDiscInfo.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/TextComposition.h"

namespace mediant {

using orla::ui::Join;

OrlaWelcomeMenuDlg::OrlaWelcomeMenuDlg(orla::ui::PageEnvironment environment, QWidget* parent)
    : OrlaContentDialog(1059, kTemplate, std::move(environment), parent) {}

void OrlaWelcomeMenuDlg::PreInitDialog() {
    SetItemText(1059, Text(74));
    SetItemText(1060, orla::ui::ComposeText(Texts(), {{75, Join::Paragraph}, {104, Join::Line}}));
    SetItemText(1062, Text(76));
    SetItemText(1063, Text(103));
    SetItemText(1069, Text(79));
}

void OrlaWelcomeMenuDlg::OnInitDialog() {
    OrlaContentDialog::OnInitDialog();
    // The options answer as a person's click would; the other sources are not offered, so they stay hidden.
    for (int id : {1062, 1063, 1064}) {
        auto* option = qobject_cast<QAbstractButton*>(Control(id));
        if (!option) continue;
        connect(option, &QAbstractButton::clicked, this, [this, id] {
            SetChoice(id == 1062 ? 1 : Environment().data->GetDiscSourceKind());
            PostToParent(MSG_CONFIRM_CHOICE, 0, 0);
        });
        option->hide();
    }
    repaint();
}

}  // namespace mediant
