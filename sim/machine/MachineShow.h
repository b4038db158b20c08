// Printing a machine readably: system, environment, drives, disks, firmware, battery, packages, drivers.
#pragma once

#include <cstdio>

#include "platform/Machine.h"

namespace orla::sim {

// Prints the machine (loaded from ORLA_MACHINE, which drive sizes are read from).
void ShowMachine(std::FILE* out, const MachineState& machine);

}  // namespace orla::sim
