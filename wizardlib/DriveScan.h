// The order in which both wizards scan drive letters: the roots "C:" to "Z:", A: and B: never.
#pragma once

#include <string>
#include <vector>

// "C:", "D:", ... "Z:" (format "%c:"), in alphabetical order.
const std::vector<std::string>& ScannedDriveRoots();
