// The prompt interface on Qt: a modal message box on the UI thread; a worker thread waits for the answer.
#pragma once

#include "platform/Prompt.h"

namespace orla::ui {

class QtPrompt : public Prompt {
  public:
    // On the UI thread the box runs at once; from any other thread the call blocks until it is answered.
    PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons) override;
};

}  // namespace orla::ui
