// The prompt interface on Qt: a modal message box on the UI thread; a worker thread waits for the answer.
#pragma once

#include <memory>

#include "platform/Prompt.h"

namespace orla::ui {

class QtPrompt : public Prompt {
  public:
    QtPrompt();

    // On the UI thread the box runs at once; from any other thread the call blocks until it is answered.
    // Once closed, every question gets the cancel answer of its box, unshown.
    PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons) override;
    PromptAnswer ShowWithIcon(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon) override;

    // The window the boxes belong to is going: a worker waiting for an answer gets its box's cancel answer
    // at once, so the UI thread can wait for that worker without both waiting for ever.
    void Close();

  private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the questions queued to the UI thread
};

}  // namespace orla::ui
