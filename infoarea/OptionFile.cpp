// /f: the option file, read line by line with at most 99 characters a line.
#include <cctype>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "Help.h"
#include "Numbers.h"
#include "OptionLines.h"
#include "UiaStore.h"
#include "platform/Files.h"

namespace sekto {

namespace {

constexpr int kLineRoom = 100;  // at most 99 characters a line

}  // namespace

Ending OptionFile(Run& run, const Call& call) {
    if (call.arg.size() > 2 && call.arg[2] == '?') {
        ShowOptionFileHelp();
        return Ending::Save;
    }
    const std::string name(After(call.arg, 3));
    std::printf("Using File %s\n", name.c_str());
    // An empty name would stand for the current folder, which is no file either.
    if (name.empty() || !orla::PathExists(name) || orla::IsFolder(name))
        return Fatal(run, "Invalid file name " + name + "\n");
    auto file = orla::OpenFile(name, orla::OpenMode::Read, true);
    if (!file) return Fatal(run, "Can not open file " + name + "\n");
    Uia53Record uia53 = ReadUia53(run.disk);
    char buffer[kLineRoom];
    while (std::fgets(buffer, sizeof buffer, file->get())) {
        std::string line(buffer);
        if (!line.empty() && std::iscntrl(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (line.empty()) continue;
        if (!ApplyOptionLine(run.uia, uia53, line))
            std::printf("Invalid line in %s [%s]\n", name.c_str(), line.c_str());
    }
    StoreUia53(run, uia53);
    return Ending::Save;
}

}  // namespace sekto
