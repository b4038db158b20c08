// Helpers of the stand-in tool tests: files in a test machine by Windows path, exit statuses.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"

namespace orla::sim::test {

using orla::test::TestMachine;

// A Windows exit code as orla-machine's own host exit status carries it: its low 8 bits (9009 arrives as
// 49). Between programs on the machine the whole code travels (see the errorlevel test).
constexpr int ExitStatus(int windowsCode) { return windowsCode & 0xFF; }

// The host path of "X:\dir\file" in the machine, written in the case given (for files the test makes).
inline std::filesystem::path HostPath(const TestMachine& machine, std::string_view windowsPath) {
    std::string rest(windowsPath.substr(3));
    for (char& c : rest)
        if (c == '\\') c = '/';
    return machine.Drive(windowsPath[0]) / rest;
}

// Writes a text file into the machine with every LF as CR LF, as the kit writes its scripts.
inline void WriteText(const TestMachine& machine, std::string_view windowsPath, std::string_view text) {
    std::string content;
    for (char c : text) content += c == '\n' ? std::string("\r\n") : std::string(1, c);
    orla::test::WriteFile(HostPath(machine, windowsPath), content);
}

// The machine's machine.ini as it is now.
inline IniFile MachineIni(const TestMachine& machine) {
    Result<IniFile> ini = IniFile::Parse(orla::test::ReadFile(machine.folder() / "machine.ini"));
    if (!ini) throw std::runtime_error("machine.ini does not parse: " + ini.error().message);
    return *ini;
}

}  // namespace orla::sim::test
