// Sekto32: reads, changes and reports the factory information area in the first track of the disk.
#include <cstdio>
#include <string>
#include <vector>

#include "Sekto.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int code = sekto::RunSekto(args);
    std::fflush(stdout);
    return code;
}
