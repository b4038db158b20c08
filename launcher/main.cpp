// Starlo: no window, no arguments; installs and removes the package that ships beside it.
#include "StarloApp.h"

int main() {
    CStarloApp app;
    app.InitInstance();
    return 0;
}
