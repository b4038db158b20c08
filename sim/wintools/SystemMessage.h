// The command interpreter's wording for a file operation the platform refused.
#pragma once

#include "platform/Result.h"

namespace orla::sim {

// "The system cannot find the path specified.", "The filename, directory name, or volume label syntax is
// incorrect." or "Access is denied.", by the error's system code.
const char* SystemMessage(const Error& error);

}  // namespace orla::sim
