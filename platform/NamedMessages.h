// Window messages known by name rather than by a fixed number, as the shell's own notices are.
#pragma once

#include <string_view>

namespace orla {

// The first number handed out; every number below it is a fixed message.
constexpr unsigned kFirstNamedMessage = 0xC000;

// The number of the message of that name for this process: the same name (any case) always gets the same
// number, a new name the next free one from kFirstNamedMessage on. Safe from any thread.
unsigned RegisterWindowMessage(std::string_view name);

}  // namespace orla
