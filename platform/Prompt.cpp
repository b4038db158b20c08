/*
 * Routes every message box in the process through one replaceable Prompt kept behind a mutex, and
 * falls back to a standard-error prompt that answers by itself. SetPrompt swaps in a new prompt
 * but keeps the old one alive in a retired list, so a reference that CurrentPrompt returned
 * earlier stays valid. PromptRecorder logs each box, runs an optional hook outside its lock, then
 * pops a queued answer or returns its default. SleepFor copies the current sleeper under a lock
 * and calls it unlocked, so a long sleep never blocks SetSleeper.
 */
#include "Prompt.h"

#include <cstdio>
#include <optional>
#include <thread>

namespace orla {

namespace {

// Without a user interface the text still reaches a person, and the work goes on with the positive answer,
// within the bound of kUnattendedRepeats.
class StandardErrorPrompt : public Prompt {
  public:
    PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons) override {
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
        if (Repeated(text)) {
            std::fprintf(stderr, "(the same question %d times in a row and nobody to answer it: Cancel)\n",
                         kUnattendedRepeats + 1);
            return PromptAnswer::Cancel;
        }
        // The positive answer for the buttons: Yes for YesNo and YesNoCancel, Retry for
        // RetryCancel, and Ok for Ok and OkCancel.
        return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel ? PromptAnswer::Yes
               : buttons == PromptButtons::RetryCancel                                  ? PromptAnswer::Retry
                                                                                        : PromptAnswer::Ok;
    }

  private:
    // Counts the text; true when it has been answered kUnattendedRepeats times in a row already.
    bool Repeated(const std::string& text) {
        std::lock_guard lock(mutex_);
        // With kUnattendedRepeats 3 and one text asked four times, repeats_ goes 0, 1, 2, 3 (the
        // first compare is against an empty optional), so the first three asks get the positive
        // answer and the fourth gets Cancel.
        repeats_ = text == lastText_ ? repeats_ + 1 : 0;
        lastText_ = text;
        if (repeats_ < kUnattendedRepeats) return false;
        // After a Cancel the next ask of that same text starts counting from zero again.
        lastText_.reset();
        repeats_ = 0;
        return true;
    }

    std::mutex mutex_;  // threads may ask at the same time
    std::optional<std::string> lastText_;
    int repeats_ = 0;
};

std::mutex promptMutex;
std::shared_ptr<Prompt> currentPrompt;
// Prompts replaced while another thread may still hold a reference from CurrentPrompt stay alive.
std::vector<std::shared_ptr<Prompt>> retiredPrompts;

std::mutex sleeperMutex;
std::function<void(std::chrono::milliseconds)> currentSleeper;

}  // namespace

Prompt& CurrentPrompt() {
    // Built once on the first call and returned whenever no prompt has been set.
    static StandardErrorPrompt fallback;
    std::lock_guard lock(promptMutex);
    // The reference is used after the lock is released, which is why SetPrompt moves a replaced
    // prompt into retiredPrompts rather than freeing it.
    return currentPrompt ? *currentPrompt : fallback;
}

void SetPrompt(std::shared_ptr<Prompt> prompt) {
    std::lock_guard lock(promptMutex);
    if (currentPrompt) retiredPrompts.push_back(std::move(currentPrompt));
    currentPrompt = std::move(prompt);
}

void MessageBox(const std::string& text, const std::string& caption) {
    CurrentPrompt().Show(text, caption, PromptButtons::Ok);
}

PromptAnswer PromptRecorder::Show(const std::string& text, const std::string& caption,
                                  PromptButtons buttons) {
    return ShowWithIcon(text, caption, buttons, PromptIcon::None);
}

PromptAnswer PromptRecorder::ShowWithIcon(const std::string& text, const std::string& caption, PromptButtons,
                                          PromptIcon icon) {
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(mutex_);
        texts_.push_back(text);
        boxes_.push_back({text, caption, icon});
        hook = hook_;
    }
    if (hook) hook(text);  // outside the lock: the hook may do slow work on the machine
    std::lock_guard lock(mutex_);
    // Answers are taken in queue order, front first; once the queue is empty, the constructor's
    // default answer is returned.
    if (queued_.empty()) return default_;
    PromptAnswer answer = queued_.front();
    queued_.erase(queued_.begin());
    return answer;
}

void PromptRecorder::QueueAnswer(PromptAnswer answer) {
    std::lock_guard lock(mutex_);
    queued_.push_back(answer);
}

void PromptRecorder::OnShow(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::vector<std::string> PromptRecorder::Texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

std::vector<PromptRecorder::Box> PromptRecorder::Boxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
}

void SleepFor(std::chrono::milliseconds duration) {
    std::function<void(std::chrono::milliseconds)> sleeper;
    {
        std::lock_guard lock(sleeperMutex);
        sleeper = currentSleeper;
    }
    // Called outside sleeperMutex, so a sleeper that blocks does not hold up SetSleeper.
    if (sleeper)
        sleeper(duration);
    else
        std::this_thread::sleep_for(duration);
}

void SetSleeper(std::function<void(std::chrono::milliseconds)> sleeper) {
    std::lock_guard lock(sleeperMutex);
    currentSleeper = std::move(sleeper);
}

}  // namespace orla
