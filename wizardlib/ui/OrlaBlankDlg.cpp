/*
 * Fills a page's three texts one at a time. Each setter writes straight into its control, so the
 * window must already have been created; unlike SetItemText, nothing is kept for OnInitDialog.
 */
#include "OrlaBlankDlg.h"

#include "ControlFactory.h"

namespace orla::ui {

OrlaBlankDlg::OrlaBlankDlg(PageEnvironment environment, QWidget* parent)
    : OrlaContentDialog(1028, 145, std::move(environment), parent) {}

void OrlaBlankDlg::SetTitle(const std::string& text) {
    // This is the same control id that was handed to the base as the title, which OnInitDialog
    // styles.
    SetControlText(Control(1028), QString::fromStdString(text));
}

void OrlaBlankDlg::SetBody(const std::string& text) {
    SetControlText(Control(1026), QString::fromStdString(text));
}

void OrlaBlankDlg::SetFooter(const std::string& text) {
    SetControlText(Control(1027), QString::fromStdString(text));
}

}  // namespace orla::ui
