// The language setting dialog: its lists, the default marker, the limits and what OK stores.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

#include "creator/OrlaLangSetting.h"
#include "platform/Prompt.h"
#include "wizardlib/ui/ControlFactory.h"

using mediant::OrlaLangSetting;

namespace {

// Wraps an OrlaLangSetting with a PromptRecorder installed as the prompt for its lifetime; the
// default and the language list are kept as members so the tests can read what OK stored.
class Dialog {
  public:
    Dialog(std::string defaultLanguage, std::vector<std::string> languages)
        : defaultLanguage(std::move(defaultLanguage)), languages(std::move(languages)) {
        orla::SetPrompt(prompts);
        // this-> is needed because the constructor's parameters of the same names have already
        // been moved from.
        dialog = std::make_unique<OrlaLangSetting>(this->defaultLanguage, this->languages, nullptr);
    }
    // The recorder is uninstalled first; the dialog is then destroyed before prompts, since
    // members are destroyed in reverse order.
    ~Dialog() { orla::SetPrompt(nullptr); }

    // The id is cast to a list without a check, so it has to name one of the two lists.
    QListWidget* List(int id) const {
        return static_cast<QListWidget*>(orla::ui::FindControl(dialog.get(), id));
    }
    std::vector<std::string> Entries(int id) const {
        std::vector<std::string> entries;
        for (int row = 0; row < List(id)->count(); ++row)
            entries.push_back(List(id)->item(row)->text().toStdString());
        return entries;
    }
    bool Enabled(int id) const { return orla::ui::FindControl(dialog.get(), id)->isEnabled(); }
    // As a person's click on an entry.
    void Select(int list, const std::string& entry) const {
        const auto found = List(list)->findItems(QString::fromStdString(entry), Qt::MatchExactly);
        // A missing or ambiguous entry fails the test and returns from Select only; the steps that
        // follow still run.
        ASSERT_EQ(found.size(), 1) << entry;
        List(list)->setCurrentItem(found[0]);
    }
    // The tests also pass QDialog::Accepted here as the id of the OK button.
    void Click(int id) const { static_cast<QPushButton*>(orla::ui::FindControl(dialog.get(), id))->click(); }

    std::string defaultLanguage;
    std::vector<std::string> languages;
    std::shared_ptr<orla::PromptRecorder> prompts = std::make_shared<orla::PromptRecorder>();
    std::unique_ptr<OrlaLangSetting> dialog;
};

}  // namespace

// The default is shown with " (Default)" added, while the menu keeps the other codes as they were
// given, like "jp".
TEST(LangSettingTest, InitialListsMarkTheDefaultAndOfferTheRestSortedByPrefix) {
    // "jp" in the menu hides JP from the selection whatever its case; the selection is alphabetical.
    Dialog d("US", {"US", "jp"});
    EXPECT_EQ(d.Entries(OrlaLangSetting::kMenu), (std::vector<std::string>{"US (Default)", "jp"}));
    const std::vector<std::string> offered = d.Entries(OrlaLangSetting::kSelection);
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "US"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "JP"), 0);
    EXPECT_FALSE(offered.empty());
    // Shown, a list takes the focus: that chooses nothing yet.
    d.dialog->show();
    d.List(OrlaLangSetting::kMenu)->setFocus();
    QCoreApplication::processEvents();
    for (int id : {OrlaLangSetting::kAdd, OrlaLangSetting::kRemove, OrlaLangSetting::kSetDefault})
        EXPECT_FALSE(d.Enabled(id)) << id;
}

// After OK, stored values are checked against the strings handed to the dialog; if any box was
// shown, the dialog is expected to stay unaccepted, so its result stays Rejected.
TEST(LangSettingTest, TheRulesOfAddRemoveDefaultAndOk) {
    using Steps = std::function<void(Dialog&)>;
    struct Case {
        const char* name;
        std::string defaultLanguage;
        std::vector<std::string> languages;
        Steps steps;
        std::vector<std::string> menu;   // afterwards
        std::vector<std::string> boxes;  // shown
        // After OK: the caches, or unchanged when the dialog stayed open.
        std::string storedDefault;
        std::vector<std::string> storedLanguages;
    } cases[] = {
        {"a full menu takes no sixth language",
         "US",
         {"US", "JP", "GR", "FR", "IT"},
         [](Dialog& d) {
             // Whichever language is offered first is picked, because the menu already holds five
             // and any sixth is refused.
             d.Select(OrlaLangSetting::kSelection, d.Entries(OrlaLangSetting::kSelection).front());
             d.Click(OrlaLangSetting::kAdd);
         },
         {"US (Default)", "JP", "GR", "FR", "IT"},
         {"Please Remove Language before Adding"},
         "US",
         {"US", "JP", "GR", "FR", "IT"}},
        {"OK without a default stays open",
         "",
         {"US", "JP"},
         [](Dialog& d) { d.Click(QDialog::Accepted); },
         {"US", "JP"},
         {"Please set default language."},
         "",
         {"US", "JP"}},
        {"the default marker moves to the selected entry and OK stores it",
         "US",
         {"US", "JP"},
         [](Dialog& d) {
             d.Select(OrlaLangSetting::kMenu, "JP");
             d.Click(OrlaLangSetting::kSetDefault);
             d.Click(QDialog::Accepted);
         },
         {"US", "JP (Default)"},
         {},
         "JP",
         {"US", "JP"}},
        {">> empties the menu, and the first language added becomes the default",
         "US",
         {"US", "JP"},
         [](Dialog& d) {
             // After >> the menu is empty, so GR is offered; it becomes the default simply by
             // being the first one added.
             d.Click(OrlaLangSetting::kRemoveAll);
             d.Select(OrlaLangSetting::kSelection, "GR");
             d.Click(OrlaLangSetting::kAdd);
             d.Click(QDialog::Accepted);
         },
         {"GR (Default)"},
         {},
         "GR",
         {"GR"}},
        {"> takes the default out, stripped of its marker, and leaves no default",
         "US",
         {"US", "JP"},
         [](Dialog& d) {
             // The entry is selected by its marked text; removing it clears the default, so OK
             // asks for a new one and leaves the stored values as they were.
             d.Select(OrlaLangSetting::kMenu, "US (Default)");
             d.Click(OrlaLangSetting::kRemove);
             d.Click(QDialog::Accepted);
         },
         {"JP"},
         {"Please set default language."},
         "US",
         {"US", "JP"}},
    };
    // Every case gets a fresh dialog and recorder, so no boxes or stored values carry over from
    // one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d(c.defaultLanguage, c.languages);
        c.steps(d);
        EXPECT_EQ(d.Entries(OrlaLangSetting::kMenu), c.menu);
        EXPECT_EQ(d.prompts->Texts(), c.boxes);
        EXPECT_EQ(d.defaultLanguage, c.storedDefault);
        EXPECT_EQ(d.languages, c.storedLanguages);
        EXPECT_EQ(d.dialog->result(), c.boxes.empty() ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST(LangSettingTest, ARemovedCodeReturnsToTheSortedSelection) {
    Dialog d("US", {"US", "JP"});
    d.Select(OrlaLangSetting::kMenu, "JP");
    EXPECT_TRUE(d.Enabled(OrlaLangSetting::kRemove));
    d.Click(OrlaLangSetting::kRemove);
    // After the remove nothing in the menu is selected, so Remove turns off until the next click.
    EXPECT_FALSE(d.Enabled(OrlaLangSetting::kRemove));
    const std::vector<std::string> offered = d.Entries(OrlaLangSetting::kSelection);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "JP"), 1);
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
}

// A list whose selected entry was taken away has no selection left: the next click on any entry, also the
// one that moved into the taken row, enables its button again, and "Set selected as default" marks nothing.
TEST(LangSettingTest, AfterATakeTheNextClickOnTheListCounts) {
    Dialog d("US", {"US", "JP", "FR"});
    d.Select(OrlaLangSetting::kMenu, "JP");
    d.Click(OrlaLangSetting::kRemove);
    // FR has moved into JP's old row; clicking it still counts as a new choice.
    d.Select(OrlaLangSetting::kMenu, "FR");  // the entry now in JP's row
    EXPECT_TRUE(d.Enabled(OrlaLangSetting::kRemove));

    const std::string first = d.Entries(OrlaLangSetting::kSelection).front();
    d.Select(OrlaLangSetting::kSelection, first);
    d.Click(OrlaLangSetting::kAdd);
    // After the add, the first offered entry changes; selecting the new first entry enables Add
    // again.
    d.Select(OrlaLangSetting::kSelection, d.Entries(OrlaLangSetting::kSelection).front());
    EXPECT_TRUE(d.Enabled(OrlaLangSetting::kAdd));

    d.Select(OrlaLangSetting::kMenu, "FR");
    d.Click(OrlaLangSetting::kRemove);
    // Nothing in the menu is selected after the second remove, so Set Default marks nothing.
    d.Click(OrlaLangSetting::kSetDefault);
    // As the list box would: no entry selected, none marked (OK then asks for a default).
    EXPECT_EQ(d.Entries(OrlaLangSetting::kMenu), (std::vector<std::string>{"US", first}));
}
