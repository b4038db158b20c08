// The help screens and the option-file help.
#pragma once

namespace sekto {

// Three screens; the first two wait for a key. The caller ends the run with exit code 1.
void ShowHelpScreens();

// The keywords of the option file with their fields and a sample line each; waits for a key halfway.
void ShowOptionFileHelp();

}  // namespace sekto
