// The creator's welcome menu (page 5002): what the creator does, and the source options, kept hidden, so
// the source is always the recovery partition.
#pragma once

#include "wizardlib/ui/OrlaContentDialog.h"

namespace mediant {

class OrlaWelcomeMenuDlg : public orla::ui::OrlaContentDialog {
  public:
    static constexpr int kPage = 5002;
    static constexpr int kTemplate = 182;

    OrlaWelcomeMenuDlg(orla::ui::PageEnvironment environment, QWidget* parent);

  protected:
    void PreInitDialog() override;
    void OnInitDialog() override;
};

}  // namespace mediant
