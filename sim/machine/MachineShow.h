// Printing a machine readably: system, environment, drives, disks, firmware, battery, packages, drivers.
#pragma once

#include <cstdio>

namespace orla::sim {

// Prints the machine named by ORLA_MACHINE.
void ShowMachine(std::FILE* out);

}  // namespace orla::sim
