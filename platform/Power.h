// The thread execution state: whether the system may sleep while the program runs.
#pragma once

#include <cstdint>

#include "Result.h"

namespace orla {

constexpr std::uint32_t kEsSystemRequired = 0x00000001;
constexpr std::uint32_t kEsContinuous = 0x80000000;

// On a machine folder: records the flags in machine.ini ([power] execution_state, hex text such as
// 0x80000001) and notes in events.log whether the system is kept awake. Fails, with the reason, without
// a machine folder or when the record cannot be written.
Status SetThreadExecutionState(std::uint32_t flags);

}  // namespace orla
