// The text page: a title, a body and a footer (template 145).
#pragma once

#include "OrlaContentDialog.h"

namespace orla::ui {

class OrlaBlankDlg : public OrlaContentDialog {
  public:
    OrlaBlankDlg(PageEnvironment environment, QWidget* parent);

    // Straight into the controls: the window exists when the page manager composes the texts.
    void SetTitle(const std::string& text);
    void SetBody(const std::string& text);
    void SetFooter(const std::string& text);
};

}  // namespace orla::ui
