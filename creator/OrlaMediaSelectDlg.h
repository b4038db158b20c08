// The creator's media selection (page 5003): the removable drive to write and, for a disc source, the
// optical drive to read; refilled on every device change, telling the main window whether Next may go on.
#pragma once

#include <string>

#include "wizardlib/ui/OrlaContentDialog.h"

class QComboBox;

namespace mediant {

class OrlaMediaSelectDlg : public orla::ui::OrlaContentDialog {
  public:
    static constexpr int kPage = 5003;
    static constexpr int kTemplate = 183;
    static constexpr int kTargets = 1064, kOpticalDrives = 1065, kOpticalLabel = 1015;

    OrlaMediaSelectDlg(orla::ui::PageEnvironment environment, QWidget* parent);

    // The chosen removable drive, "E:", or empty.
    const std::string& GetTargetDrive() const { return target_; }
    const std::string& GetOpticalDrive() const { return optical_; }

  protected:
    void PreInitDialog() override;
    void OnInitDialog() override;
    // The device-change message, handed on by the main window.
    void OnMessage(const orla::Message& message) override;

  private:
    // Each empties its list and its stored text, lists the drives and selects the first when one has a
    // medium; true when one has.
    bool FillTargets();
    bool FillOpticalDrives();
    QComboBox* Combo(int id) const;

    std::string target_;
    std::string optical_;
};

}  // namespace mediant
