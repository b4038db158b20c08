// The package launcher's application object: installs the package beside the program quietly, then removes
// it.
#pragma once

class CStarloApp {
  public:
    // Runs the whole start-up sequence; returns false, so the program ends without a message loop.
    bool InitInstance();
};
