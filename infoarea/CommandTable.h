// The command table: the first argument is matched against it from top to bottom.
#pragma once

#include <string_view>

#include "Run.h"

namespace sekto {

// Runs the first command whose text begins the argument (ignoring case); an argument that matches nothing
// shows the help screens and ends the run with exit code 1, saving nothing.
Ending Dispatch(Run& run, std::string_view arg);

}  // namespace sekto
