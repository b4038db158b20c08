// The shared path helpers: the running program's folder and the expanded %Temp%.
#pragma once

#include <string>

// The folder of the running program's file, without a trailing backslash. False, with the unchanged full
// path in out, when that path holds no backslash.
bool GetModuleFolder(std::string& out);

// The expanded "%Temp%". False when the machine defines no Temp.
bool GetTempFolder(std::string& out);
