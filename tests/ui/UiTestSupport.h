// Helpers of the UI tests: processing events until a condition holds, recording posted messages.
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "tests/support/TestSupport.h"
#include "wizardlib/OrlaResStrManager.h"

namespace orla::test {

// Processes the UI thread's events until the condition holds; false when it still fails after a generous
// limit (a hang would otherwise never end the test).
bool ProcessEventsUntil(const std::function<bool()>& condition);
// Processes every event already posted.
void ProcessPostedEvents();

// A receiver that keeps every posted message it is handed, in arrival order.
class MessageSink : public QObject {
  public:
    std::vector<Message> received;

  protected:
    bool event(QEvent* event) override;
};

// A machine with only the language files a test writes (in X:\Kit\Lang), and text managers reading them.
class LanguageMachine {
  public:
    LanguageMachine();
    ~LanguageMachine();
    // Writes the language file of the code: "ItemNN=text" for each item (texts in UTF-8).
    void Language(const std::string& code, const std::map<int, std::string>& items) const;
    // A text manager over the codes with the current language set.
    std::unique_ptr<OrlaResStrManager> Texts(const std::vector<std::string>& codes,
                                             const std::string& current) const;
    const TempDir& Folder() const { return dir_; }

  private:
    TempDir dir_;
    std::unique_ptr<ScopedMachine> machine_;
};

// UTF-16LE bytes of a UTF-8 text, as language files hold it.
std::string Utf16Le(const std::string& text);

// Makes the deliberate pauses instant for its lifetime and keeps what they would have waited.
class InstantSleep {
  public:
    InstantSleep();
    ~InstantSleep();
    std::vector<std::chrono::milliseconds> pauses;
};

}  // namespace orla::test
