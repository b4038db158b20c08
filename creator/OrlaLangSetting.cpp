/*
 * A modal dialog that lets a person choose which language codes the language page offers (at most
 * five) and which one is the default, working on two string lists. The constructor fills the menu
 * list from the caller's languages, marking the default with kDefaultMarker, and fills the sorted
 * selection list with every known code that is not yet in the menu. Each button handler moves or
 * relabels entries inside a Quiet guard, so only a person's selection enables buttons. The
 * caller's two references are written only by Store, on OK, and only when one menu entry carries
 * the marker.
 */
#include "OrlaLangSetting.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/Prompt.h"
#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/ui/ControlFactory.h"

namespace mediant {

namespace {

// Removes every occurrence of the marker, so "en (Default)" gives back "en"; plain entries come
// back unchanged.
QString Stripped(const QString& entry) {
    QString text = entry;
    return text.remove(QString::fromLatin1(OrlaLangSetting::kDefaultMarker));
}

bool IsDefault(const QString& entry) {
    return entry.contains(QString::fromLatin1(OrlaLangSetting::kDefaultMarker));
}

// The list box's prefix search: an entry that begins with the text, whatever the case.
bool HasEntryStartingWith(const QListWidget* list, const QString& prefix) {
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

// Both references are kept for the dialog's lifetime, so the caller's strings must outlive it.
OrlaLangSetting::OrlaLangSetting(std::string& defaultLanguage, std::vector<std::string>& languages,
                                 QWidget* parent)
    : QDialog(parent), defaultLanguage_(defaultLanguage), languages_(languages) {
    OrlaLangInfo::ListCodes(allCodes_);
    const orla::ui::DialogTemplate& dialogTemplate =
        orla::ui::GetDialogTemplate(kTemplate, OrlaProgram::Creator);
    setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    orla::ui::CreateControls(this, dialogTemplate);
    // The selection list sorts itself, so codes put back by Remove and RemoveAll fall into order;
    // the menu keeps the order of adding.
    List(kSelection)->setSortingEnabled(true);
    for (int id : {kAdd, kRemove, kSetDefault}) Enable(id, false);
    for (const std::string& code : languages_) {
        QString entry = QString::fromStdString(code);
        if (code == defaultLanguage_) entry += QString::fromLatin1(kDefaultMarker);
        List(kMenu)->addItem(entry);
    }
    // A menu entry such as "en (Default)" still begins with "en", so the marker does not stop a
    // code already in the menu from being left out here.
    for (const std::string& code : allCodes_)
        if (!HasEntryStartingWith(List(kMenu), QString::fromStdString(code)))
            List(kSelection)->addItem(QString::fromStdString(code));

    // A selection, not the current row: a list taking the focus makes its first entry current unselected.
    connect(List(kSelection), &QListWidget::itemSelectionChanged, this, [this] { Enable(kAdd, true); });
    connect(List(kMenu), &QListWidget::itemSelectionChanged, this, [this] {
        Enable(kRemove, true);
        Enable(kSetDefault, true);
    });
    // The OK button's control id is QDialog::Accepted and Cancel's is QDialog::Rejected, so OK
    // goes through Store and may keep the dialog open, while Cancel closes it with the caches
    // untouched.
    const std::pair<int, void (OrlaLangSetting::*)()> handlers[] = {
        {kAdd, &OrlaLangSetting::Add},
        {kRemove, &OrlaLangSetting::Remove},
        {kRemoveAll, &OrlaLangSetting::RemoveAll},
        {kSetDefault, &OrlaLangSetting::MakeSelectedDefault},
        {QDialog::Accepted, &OrlaLangSetting::Store}};
    for (auto [id, handler] : handlers)
        connect(static_cast<QPushButton*>(orla::ui::FindControl(this, id)), &QPushButton::clicked, this,
                [this, handler = handler] { (this->*handler)(); });
    connect(static_cast<QPushButton*>(orla::ui::FindControl(this, QDialog::Rejected)), &QPushButton::clicked,
            this, &QDialog::reject);
}

// Each QSignalBlocker silences its list until the Quiet object is destroyed, so the handlers' own
// row and item changes never fire the itemSelectionChanged lambdas that enable buttons.
OrlaLangSetting::Quiet::Quiet(const OrlaLangSetting& dialog)
    : menu(dialog.List(kMenu)), selection(dialog.List(kSelection)) {}

QListWidget* OrlaLangSetting::List(int id) const {
    return static_cast<QListWidget*>(orla::ui::FindControl(this, id));
}

void OrlaLangSetting::Enable(int id, bool enabled) const {
    orla::ui::FindControl(this, id)->setEnabled(enabled);
}

void OrlaLangSetting::Add() {
    const Quiet quiet(*this);
    Enable(kAdd, false);
    QListWidget* menu = List(kMenu);
    // With five entries in the menu the add is refused; Add stays disabled until the selection
    // list is clicked again.
    if (menu->count() >= kMaxMenuEntries) {
        orla::MessageBox("Please Remove Language before Adding");
        return;
    }
    QListWidget* selection = List(kSelection);
    const int row = selection->currentRow();
    if (row < 0) return;
    // takeItem hands the item itself over, so it moves to the menu without being copied or
    // deleted.
    menu->addItem(selection->takeItem(row));
    // A list whose selected entry was taken has none selected, so the next click on it is a change.
    selection->setCurrentRow(-1);
    // The first language in an empty menu becomes the default at once, so a single-entry menu can
    // always pass Store.
    if (menu->count() == 1) {
        menu->setCurrentRow(0);
        MakeSelectedDefault();
    }
}

void OrlaLangSetting::Remove() {
    const Quiet quiet(*this);
    Enable(kRemove, false);
    QListWidget* menu = List(kMenu);
    const int row = menu->currentRow();
    if (row < 0) return;
    const QString code = Stripped(menu->item(row)->text());
    // takeItem leaves ownership with the caller, so the item is deleted here; only its stripped
    // text goes back to the selection list.
    delete menu->takeItem(row);
    menu->setCurrentRow(-1);
    List(kSelection)->addItem(code);
}

void OrlaLangSetting::RemoveAll() {
    const Quiet quiet(*this);
    QListWidget* menu = List(kMenu);
    // Row 0 is taken again and again until the menu is empty, and each entry returns to the
    // selection list without its marker.
    while (menu->count() > 0) {
        List(kSelection)->addItem(Stripped(menu->item(0)->text()));
        delete menu->takeItem(0);
    }
    menu->setCurrentRow(-1);
}

// The menu is rebuilt so that the marker sits on the current row alone. For example, ["en
// (Default)", "de"] with row 1 current becomes ["en", "de (Default)"]. With no current row (-1),
// no entry keeps the marker.
void OrlaLangSetting::MakeSelectedDefault() {
    const Quiet quiet(*this);
    QListWidget* menu = List(kMenu);
    const int chosen = menu->currentRow();
    QStringList codes;
    for (int row = 0; row < menu->count(); ++row) codes << Stripped(menu->item(row)->text());
    menu->clear();
    for (int row = 0; row < codes.size(); ++row)
        menu->addItem(row == chosen ? codes[row] + QString::fromLatin1(kDefaultMarker) : codes[row]);
    menu->setCurrentRow(chosen);
}

// Without a marked entry nothing is written and the dialog stays open. Otherwise the list of
// languages is replaced in menu order, the marked code becomes the default, and the dialog is
// accepted.
void OrlaLangSetting::Store() {
    QListWidget* menu = List(kMenu);
    bool hasDefault = false;
    for (int row = 0; row < menu->count(); ++row)
        hasDefault = hasDefault || IsDefault(menu->item(row)->text());
    if (!hasDefault) {
        orla::MessageBox("Please set default language.");
        return;
    }
    languages_.clear();
    for (int row = 0; row < menu->count(); ++row) {
        const QString entry = menu->item(row)->text();
        const std::string code = Stripped(entry).toStdString();
        if (IsDefault(entry)) defaultLanguage_ = code;
        languages_.push_back(code);
    }
    accept();
}

// The result of exec is not needed: the caches change only when Store accepts.
void ShowLanguageSetting(std::string& defaultLanguage, std::vector<std::string>& languages) {
    OrlaLangSetting dialog(defaultLanguage, languages, nullptr);
    dialog.exec();
}

}  // namespace mediant
