// The restore program's application object: finds the media, prepares the environment with the start-up
// phase, then runs the restore wizard; the process ends when the wizard has closed.
#pragma once

#include <functional>

namespace revald {

class CVantorApp {
  public:
    using WizardEntry = std::function<void()>;

    // wizard: what step 6 runs (the restore wizard; tests give their own).
    explicit CVantorApp(WizardEntry wizard);

    // The start-up sequence. Returns false always: no message loop is to run after it.
    bool InitInstance();

  private:
    WizardEntry wizard_;
};

}  // namespace revald
