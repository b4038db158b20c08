// wintools: one executable for the stand-in Windows tools; the name it was started under chooses the tool.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "platform/Process.h"
#include "sim/wintools/Tools.h"

namespace {

// The name is compared exactly with ToolName's result, so it must be upper case and without
// ".exe".
struct Tool {
    std::string_view name;  // base name without .exe, upper case
    int (*run)(std::string_view commandLine);
};

constexpr Tool kTools[] = {
    {"CMD", orla::sim::CmdMain},         {"REDIR", orla::sim::RedirMain},
    {"XCOPY", orla::sim::XcopyMain},     {"MSIEXEC", orla::sim::MsiexecMain},
    {"DRVLOAD", orla::sim::DrvloadMain}, {"DISKPART", orla::sim::DiskpartMain},
    {"IMAGE", orla::sim::ImageMain},     {"CSCRIPT", orla::sim::CscriptMain},
    {"ATTRIB", orla::sim::AttribMain},   {"EJECTODD", orla::sim::EjectOddMain},
};

// Drops everything up to the last '/' or '\', upper-cases the rest and strips a trailing ".EXE".
// For example, "C:\Kit\Redir.exe" gives "REDIR". A bare ".exe" keeps its four letters.
std::string ToolName(std::string_view program) {
    const size_t slash = program.find_last_of("/\\");
    if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
    std::string name = orla::ToUpperAscii(program);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".EXE") == 0) name.resize(name.size() - 4);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = ToolName(argc > 0 ? argv[0] : "");
    for (const Tool& tool : kTools)
        if (tool.name == name) orla::ExitProcess(tool.run(orla::OwnCommandLine(argc, argv)));
    // With no match, the known names are listed in lower case with ".exe" on standard error, and
    // the exit code is 1.
    std::string known;
    for (const Tool& tool : kTools)
        known += (known.empty() ? "" : ", ") + orla::ToLowerAscii(tool.name) + ".exe";
    std::fprintf(stderr, "wintools: started as '%s'; run it under one of the tool names: %s.\n", name.c_str(),
                 known.c_str());
    return 1;
}
