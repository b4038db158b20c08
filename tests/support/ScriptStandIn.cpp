// A program for tests to put on a machine where a stand-in with a few lines of behaviour is wanted: the
// machine starts only real programs, so this one carries out the shell script written beside its own file
// ("<its file>.sh") with its arguments, and ends as the script does.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::error_code ec;
    const std::string script = std::filesystem::read_symlink("/proc/self/exe", ec).string() + ".sh";
    if (ec) {
        std::fprintf(stderr, "script stand-in: cannot find its own file: %s\n", ec.message().c_str());
        return 127;
    }
    std::vector<char*> args{const_cast<char*>("/bin/sh"), const_cast<char*>(script.c_str())};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execv("/bin/sh", args.data());
    std::perror("script stand-in: /bin/sh");
    return 127;
}
