// Helpers of the UI tests: processing events until a condition holds, recording posted messages.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "platform/Messages.h"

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

}  // namespace orla::test
