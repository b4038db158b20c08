// cscript.exe: the script host. It runs the tools' scripts by their names, each by a handler of its own;
// the script file must be on the machine, but its text is not read.
#pragma once

#include <string>
#include <vector>

namespace orla::sim {

// Each takes the script's arguments and returns its exit code.
int RunMbrinst(const std::vector<std::string>& args);
int RunRwini(const std::vector<std::string>& args);

}  // namespace orla::sim
