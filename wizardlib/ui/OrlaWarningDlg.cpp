#include "OrlaWarningDlg.h"

#include <QCloseEvent>
#include <QPushButton>

#include "TextComposition.h"

namespace orla::ui {

OrlaWarningDlg::OrlaWarningDlg(PageEnvironment environment, QWidget* parent)
    : OrlaContentDialog(0, 149, std::move(environment), parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
}

void OrlaWarningDlg::PreInitDialog() {
    SetItemText(1037, ComposeText(Texts(), {{66, Join::Paragraph}, {67, Join::Line}}));
}

void OrlaWarningDlg::OnInitDialog() {
    OrlaContentDialog::OnInitDialog();
    // OK ends the warning only once the mains are back; Escape (reject) ends it in any state.
    connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, [this] {
        if (powerState_ == kOnMains) accept();
    });
}

void OrlaWarningDlg::closeEvent(QCloseEvent* event) {
    // The creator's close command ends the warning at once with OK; the restore program's cancels it.
    if (Environment().program == OrlaProgram::Creator) {
        event->accept();
        accept();
        return;
    }
    OrlaContentDialog::closeEvent(event);
}

}  // namespace orla::ui
