// The message target: windows receive numbered messages with owned text payloads, from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace orla {

struct Message {
    unsigned id = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::string text;  // the heap string of text messages, owned by the message (UTF-8)
};

// Anything that receives posted messages. Post is thread-safe and never blocks on the receiver.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void Post(Message message) = 0;
};

// Keeps every posted message in order; for tests and unattended runs.
class MessageRecorder : public MessageTarget {
public:
    void Post(Message message) override;
    std::vector<Message> Messages() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace orla
