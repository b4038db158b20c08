// The language page: up to five languages, each named in its own words; a click switches the page's
// texts to that language at once and tells the main window (8000).
#pragma once

#include "OrlaContentDialog.h"

namespace orla::ui {

class OrlaLangDlg : public OrlaContentDialog {
  public:
    static constexpr int kButtons[5] = {1024, 1025, 1020, 1021, 1022};

    OrlaLangDlg(PageEnvironment environment, QWidget* parent);

    std::string GetSelectedLanguage() const { return selected_; }
    void SelectLanguage(int position);

  protected:
    void PreInitDialog() override;
    void OnInitDialog() override;

  private:
    std::vector<std::string> languages_;
    std::string selected_;
};

}  // namespace orla::ui
