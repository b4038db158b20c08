// Message boxes through one interface callable from any thread, and the injectable sleep.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orla {

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };
enum class PromptIcon { None, Exclamation };

class Prompt {
  public:
    virtual ~Prompt() = default;
    // Shows the text, blocks the caller until answered.
    virtual PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons) = 0;
    // The same with an icon beside the text; a prompt that draws no icons shows the text alone.
    virtual PromptAnswer ShowWithIcon(const std::string& text, const std::string& caption,
                                      PromptButtons buttons, PromptIcon) {
        return Show(text, caption, buttons);
    }
};

// Without a person to answer, a question asked again and again waits in vain for something only a person
// can change (a disc, a file in the way). The unattended fallback answers the same text this many times
// in a row as usual, then Cancel, so a loop that asks until it succeeds ends.
constexpr int kUnattendedRepeats = 3;

// The process-wide prompt. Without one set, texts go to standard error and Ok/Yes/Retry is answered, up to
// kUnattendedRepeats times in a row for one text: the next time Cancel, whatever the buttons (the count
// starts afresh after a Cancel and with another text).
Prompt& CurrentPrompt();
void SetPrompt(std::shared_ptr<Prompt> prompt);

// Convenience: CurrentPrompt().Show(text, caption, Ok).
void MessageBox(const std::string& text, const std::string& caption = {});

// Records every text shown and answers from a queue (then with the default answer).
class PromptRecorder : public Prompt {
  public:
    explicit PromptRecorder(PromptAnswer defaultAnswer = PromptAnswer::Ok) : default_(defaultAnswer) {}
    PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons) override;
    PromptAnswer ShowWithIcon(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon) override;
    void QueueAnswer(PromptAnswer answer);
    // Called with each text before it is answered (a test can change the machine there).
    void OnShow(std::function<void(const std::string&)> hook);
    std::vector<std::string> Texts() const;
    // Every box as shown: its text, caption and icon.
    struct Box {
        std::string text;
        std::string caption;
        PromptIcon icon = PromptIcon::None;
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> Boxes() const;

  private:
    mutable std::mutex mutex_;
    PromptAnswer default_;
    std::vector<PromptAnswer> queued_;
    std::vector<std::string> texts_;
    std::vector<Box> boxes_;
    std::function<void(const std::string&)> hook_;
};

// Pauses the system makes on purpose go through here so tests can run them at once.
void SleepFor(std::chrono::milliseconds duration);
void SetSleeper(std::function<void(std::chrono::milliseconds)> sleeper);  // empty: real sleep

}  // namespace orla
