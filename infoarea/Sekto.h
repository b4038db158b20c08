// One run of Sekto32: the invocation rules, the UIA loaded at the start and saved at the end.
#pragma once

#include <string>
#include <vector>

namespace sekto {

// The arguments after the program name; gives the exit code.
int RunSekto(const std::vector<std::string>& args);

}  // namespace sekto
