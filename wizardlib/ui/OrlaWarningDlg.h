// The power warning: a small modal box shown while the machine runs on battery (template 149).
#pragma once

#include "OrlaContentDialog.h"

namespace orla::ui {

class OrlaWarningDlg : public OrlaContentDialog {
  public:
    static constexpr int kOnMains = 3000;

    OrlaWarningDlg(PageEnvironment environment, QWidget* parent);

    void SetPowerState(int state) { powerState_ = state; }
    int PowerState() const { return powerState_; }

  protected:
    void PreInitDialog() override;
    void OnInitDialog() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    int powerState_ = 3002;
};

}  // namespace orla::ui
