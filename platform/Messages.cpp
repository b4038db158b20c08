/*
 * Keeps every posted message in a vector under one mutex, so Post, Messages and Clear can run from
 * different threads; Messages returns a copy.
 */
#include "Messages.h"

namespace orla {

void MessageRecorder::Post(Message message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
}

std::vector<Message> MessageRecorder::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

void MessageRecorder::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace orla
