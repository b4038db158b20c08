// The base of every wizard page: numbered texts until the window exists, the white look with a blue title,
// mirroring for right-to-left languages, Enter swallowed, the page's choice.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "MessageDialog.h"
#include "platform/Messages.h"
#include "wizardlib/OrlaProgram.h"

class OrlaResStrManager;
class OrlaDiscInfo;

namespace orla::ui {

// What every page is built with; nothing of it is owned by the page.
struct PageEnvironment {
    OrlaResStrManager* texts = nullptr;
    OrlaDiscInfo* data = nullptr;
    OrlaProgram program = OrlaProgram::Restore;
    std::vector<std::string> languages;     // the media's language list
    MessageTarget* parentTarget = nullptr;  // where the page posts its choices (the main window)
};

class OrlaContentDialog : public MessageDialog {
  public:
    OrlaContentDialog(int titleId, int templateId, PageEnvironment environment, QWidget* parent);

    // Creates the window from the template, hidden, and initialises it (PreInitDialog, then OnInitDialog).
    void Create();

    // Text of a control, shown when the window initialises; a second call for an id replaces the first.
    void SetItemText(int id, const std::string& text);
    int GetChoice() const { return choice_; }
    void SetChoice(int choice) { choice_ = choice; }
    int TemplateId() const { return templateId_; }
    QWidget* Control(int id) const;

  protected:
    virtual void PreInitDialog() {}
    virtual void OnInitDialog();

    std::string Text(int item) const;
    const PageEnvironment& Environment() const { return environment_; }
    OrlaResStrManager& Texts() const { return *environment_.texts; }
    void PostToParent(unsigned id, std::intptr_t wParam, std::intptr_t lParam) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MirrorForDirection(int direction);

    int titleId_;
    int templateId_;
    PageEnvironment environment_;
    std::map<int, std::string> textMap_;
    int choice_;
};

// Gives a control right-to-left layout or takes it away, repainting it only when it changes.
void SetRightToLeft(QWidget* control, bool rightToLeft);

}  // namespace orla::ui
