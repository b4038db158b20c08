/*
 * Gives each message name a number for the process, keyed by ToUpperAscii of the name, with new
 * names numbered in turn under a static mutex.
 */
#include "NamedMessages.h"

#include <map>
#include <mutex>
#include <string>

#include "IniFile.h"

namespace orla {

unsigned RegisterWindowMessage(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, unsigned> numbers;
    std::lock_guard lock(mutex);
    auto [entry, added] = numbers.try_emplace(ToUpperAscii(name), 0);
    // size() already counts the new entry, so the first name gets kFirstNamedMessage, the second
    // kFirstNamedMessage + 1.
    if (added) entry->second = kFirstNamedMessage + static_cast<unsigned>(numbers.size() - 1);
    return entry->second;
}

}  // namespace orla
