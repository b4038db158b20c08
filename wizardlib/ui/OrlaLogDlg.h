// The service log window: a resizable tool window, hidden by default, showing every log text (template 148).
#pragma once

#include <string>

#include "MessageDialog.h"

class QPlainTextEdit;

namespace orla::ui {

class OrlaLogDlg : public MessageDialog {
  public:
    explicit OrlaLogDlg(QWidget* parent = nullptr);

    // The whole text shown so far, one line feed after every line.
    std::string GetLogText() const;

  protected:
    void OnMessage(const Message& message) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Append(const std::string& text);
    void Layout();

    QPlainTextEdit* view_;
};

}  // namespace orla::ui
