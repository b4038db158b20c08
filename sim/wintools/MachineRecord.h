// Changes the tools make to the machine file, each with its line in events.log.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Result.h"

namespace orla::sim {

// Appends "tool: event" to events.log of the machine named by ORLA_MACHINE (nothing without one); a log
// that cannot be written is said on standard error, but does not undo the change it tells of.
void RecordMachineEvent(std::string_view tool, std::string_view event);

// Sets section/key to value, or removes it when value is empty, in the machine named by ORLA_MACHINE.
// Appends "tool: event" to events.log when a key was set or an existing one removed. The result tells
// whether the key was there before.
Result<bool> ChangeMachineKey(std::string_view tool, std::string_view section, std::string_view key,
                              std::optional<std::string_view> value, std::string_view event);

}  // namespace orla::sim
