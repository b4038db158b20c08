// The creator's hidden language setting: which languages (at most five) the language page offers in this
// run and which of them is the default. It changes the media description's two caches and nothing else.
#pragma once

#include <QDialog>
#include <QSignalBlocker>
#include <string>
#include <vector>

class QListWidget;

namespace mediant {

class OrlaLangSetting : public QDialog {
  public:
    static constexpr int kTemplate = 181;
    static constexpr int kMenu = 1046, kSelection = 1047, kSetDefault = 1048, kAdd = 1049, kRemove = 1050,
                         kRemoveAll = 1051;
    static constexpr int kMaxMenuEntries = 5;
    static constexpr const char* kDefaultMarker = " (Default)";

    // Both caches stay untouched until OK succeeds.
    OrlaLangSetting(std::string& defaultLanguage, std::vector<std::string>& languages, QWidget* parent);

  private:
    // Only a person's selection enables buttons: the lists stay silent while the dialog changes them.
    struct Quiet {
        explicit Quiet(const OrlaLangSetting& dialog);
        QSignalBlocker menu, selection;
    };

    void Add();
    void Remove();
    void RemoveAll();
    void MakeSelectedDefault();
    void Store();
    QListWidget* List(int id) const;
    void Enable(int id, bool enabled) const;

    std::string& defaultLanguage_;
    std::vector<std::string>& languages_;
    std::vector<std::string> allCodes_;
};

// The language override hook of the creator: the dialog, modal, without a parent.
void ShowLanguageSetting(std::string& defaultLanguage, std::vector<std::string>& languages);

}  // namespace mediant
