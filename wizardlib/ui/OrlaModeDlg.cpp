/*
 * The mode label is a frameless tool window that stays on top and is painted white on black. It is
 * built from template 147 and starts hidden. Its text lives in control 1036, which SetModeText
 * writes and ModeText reads back.
 */
#include "OrlaModeDlg.h"

#include "ControlFactory.h"

namespace orla::ui {

OrlaModeDlg::OrlaModeDlg(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    // Without auto-fill the black Window colour would not be painted behind the controls.
    setAutoFillBackground(true);
    CreateControls(this, GetDialogTemplate(147, OrlaProgram::Restore));
    hide();
}

void OrlaModeDlg::SetModeText(const std::string& text) {
    SetControlText(FindControl(this, 1036), QString::fromStdString(text));
}

std::string OrlaModeDlg::ModeText() const { return ControlText(FindControl(this, 1036)).toStdString(); }

}  // namespace orla::ui
