// The confirm page: a question with two radio answers; a click tells the main window (5800).
#pragma once

#include "OrlaContentDialog.h"

namespace orla::ui {

class OrlaConfirmDlg : public OrlaContentDialog {
  public:
    OrlaConfirmDlg(PageEnvironment environment, QWidget* parent);

  protected:
    void PreInitDialog() override;
    void OnInitDialog() override;
};

}  // namespace orla::ui
