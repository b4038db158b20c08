/*
 * Queues the confirm page's texts before the window initialises and wires its two radio buttons to
 * report a choice. PreInitDialog only stores texts through SetItemText. OnInitDialog lets the base
 * place them, then connects each button so a click stores 1 or 2 as the page's choice and posts
 * MSG_CONFIRM_CHOICE to the main window.
 */
#include "OrlaConfirmDlg.h"

#include <QRadioButton>

#include "TextComposition.h"
#include "wizardlib/OrlaMessages.h"

namespace orla::ui {

OrlaConfirmDlg::OrlaConfirmDlg(PageEnvironment environment, QWidget* parent)
    : OrlaContentDialog(1012, 142, std::move(environment), parent) {}

void OrlaConfirmDlg::PreInitDialog() {
    // The body is made of numbered texts joined as paragraphs. The creator gets one paragraph more
    // than the restore program, and both start and end with the same texts.
    const std::vector<TextPiece> body =
        Environment().program == OrlaProgram::Creator
            ? std::vector<TextPiece>{{22, Join::Paragraph},
                                     {23, Join::Paragraph},
                                     {24, Join::Paragraph},
                                     {25, Join::Plain}}
            : std::vector<TextPiece>{{22, Join::Paragraph}, {97, Join::Paragraph}, {25, Join::Plain}};
    SetItemText(1012, Text(21));
    SetItemText(1013, ComposeText(Texts(), body));
    SetItemText(1015, Text(26));
    SetItemText(1016, Text(27));
    SetItemText(1014, Text(28));
}

void OrlaConfirmDlg::OnInitDialog() {
    // The base runs first, so texts are placed and the layout mirrored before the buttons are
    // connected.
    OrlaContentDialog::OnInitDialog();
    for (auto [id, choice] : {std::pair{1015, 1}, std::pair{1016, 2}}) {
        auto* answer = static_cast<QRadioButton*>(Control(id));
        // The init capture copies the value, so each button keeps its own 1 or 2 after the loop
        // ends.
        connect(answer, &QRadioButton::clicked, this, [this, choice = choice] {
            SetChoice(choice);
            // wParam and lParam are 0, so the choice travels only in the page's stored value.
            PostToParent(MSG_CONFIRM_CHOICE, 0, 0);
        });
    }
}

}  // namespace orla::ui
