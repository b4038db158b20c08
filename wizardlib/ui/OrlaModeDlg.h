// The mode label: "Service Mode" or "Factory Mode", white on black, always on top (template 147).
#pragma once

#include <QDialog>
#include <string>

namespace orla::ui {

class OrlaModeDlg : public QDialog {
  public:
    explicit OrlaModeDlg(QWidget* parent = nullptr);

    void SetModeText(const std::string& text);
    std::string ModeText() const;
};

}  // namespace orla::ui
