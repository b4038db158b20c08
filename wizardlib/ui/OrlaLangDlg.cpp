/*
 * The language page offers up to five radio buttons, one for each language in the environment's
 * list, each labelled with text 7 fetched in that language. PreInitDialog fills and shows the
 * buttons before the page appears. OnInitDialog connects each button to SelectLanguage and
 * preselects the button of the texts' current language. SelectLanguage rewrites three texts in the
 * chosen language, sets their direction and posts MSG_LANGUAGE_CHOICE with the position to the
 * parent.
 */
#include "OrlaLangDlg.h"

#include <QRadioButton>

#include "ControlFactory.h"
#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/OrlaResStrManager.h"

namespace orla::ui {

namespace {

// Matches the five ids in kButtons; languages after the fifth get no button.
constexpr int kButtonCount = 5;

}  // namespace

OrlaLangDlg::OrlaLangDlg(PageEnvironment environment, QWidget* parent)
    : OrlaContentDialog(1019, 144, std::move(environment), parent),
      languages_(Environment().languages),
      selected_(Texts().GetLanguage()) {}

void OrlaLangDlg::PreInitDialog() {
    SetItemText(1019, Text(6));
    SetItemText(1029, Text(10));
    // All five are hidden first, so a shorter list shows only its own buttons: three languages
    // show 1024, 1025 and 1020.
    for (int id : kButtons) Control(id)->hide();
    for (int i = 0; i < kButtonCount && i < static_cast<int>(languages_.size()); ++i) {
        Control(kButtons[i])->show();
        SetItemText(kButtons[i], Texts().GetText(languages_[i], 7));
    }
}

void OrlaLangDlg::OnInitDialog() {
    OrlaContentDialog::OnInitDialog();
    // All five buttons are connected, and each lambda captures its index into languages_.
    for (int i = 0; i < kButtonCount; ++i)
        connect(static_cast<QRadioButton*>(Control(kButtons[i])), &QRadioButton::clicked, this,
                [this, i] { SelectLanguage(i); });
    // The match is by code against selected_, which the constructor took from
    // Texts().GetLanguage().
    for (int i = 0; i < static_cast<int>(languages_.size()); ++i) {
        if (languages_[i] != selected_) continue;
        // A current language beyond the fifth place has no button: nothing is chosen.
        if (i >= kButtonCount) break;
        // The preselection runs through SelectLanguage as well, so the texts switch and the parent
        // is told at init; the check mark is set separately.
        SelectLanguage(i);
        static_cast<QRadioButton*>(Control(kButtons[i]))->setChecked(true);
        break;
    }
}

void OrlaLangDlg::SelectLanguage(int position) {
    // The position must lie within languages_, because operator[] does no bounds check.
    const std::string& code = languages_[position];
    selected_ = code;
    const OrlaResStrManager& texts = Texts();
    const std::pair<int, std::string> shown[] = {
        {1019, texts.GetText(code, 6)},
        {1023, texts.GetText(code, 8) + "\n\n" + texts.GetText(code, 9)},
        {1029, texts.GetText(code, 10)}};
    // The direction follows the chosen language's code, not the current one, so a right-to-left
    // choice flips these texts at once.
    const bool rightToLeft = OrlaLangInfo::ClassifyLanguage(code) == OrlaLangInfo::kRightToLeft;
    for (const auto& [id, text] : shown) {
        // Hidden while written, so that the see-through texts repaint cleanly.
        QWidget* control = Control(id);
        control->hide();
        SetControlText(control, QString::fromStdString(text));
        control->show();
        SetRightToLeft(control, rightToLeft);
    }
    // wParam carries the index in languages_, not the language code.
    PostToParent(MSG_LANGUAGE_CHOICE, position, 0);
}

}  // namespace orla::ui
