// Fuzzes the machine file. The input is the file's text, then optionally a NUL and the section, key and value
// of a change, separated by NULs. Reading and checking any bytes ends in a value or an error; and whatever
// the change sets, the file written reads back with the same sections, keys and values, and writes the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Machine.h"

namespace {

using Structure = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

Structure StructureOf(const orla::IniFile& ini) {
    Structure out;
    for (const orla::IniFile::Section& section : ini.Sections()) {
        out.push_back({section.name, {}});
        for (const orla::IniFile::Entry& entry : section.entries)
            if (!entry.key.empty()) out.back().second.emplace_back(entry.key, entry.value);
    }
    return out;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

// The part up to the next NUL, taking it and the NUL off the input.
std::string_view NextPart(std::string_view& input) {
    const size_t end = input.find('\0');
    const std::string_view part = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool change = input.find('\0') != std::string_view::npos;
    // Copies of their own, so that AddressSanitizer catches any read past their ends.
    const std::string text(NextPart(input));
    const std::string section(NextPart(input));
    const std::string key(NextPart(input));
    const std::string value(input);

    orla::Result<orla::IniFile> parsed = orla::IniFile::Parse(text);
    orla::IniFile ini = parsed ? std::move(*parsed) : orla::IniFile{};
    orla::MachineState machine;
    machine.kind = orla::MachineKind::Folder;
    machine.folder = "/nonexistent/orla-fuzz-machine";
    machine.ini = ini;
    const orla::Status read = orla::ReadMachineParts(machine);
    Require(read || read.error().message.find('\n') == std::string::npos);

    if (change && !section.empty() && !key.empty()) ini.Set(section, key, value);
    const std::string written = ini.Serialize();
    orla::Result<orla::IniFile> back = orla::IniFile::Parse(written);
    Require(back.ok());
    Require(StructureOf(*back) == StructureOf(ini));
    Require(back->Serialize() == written);
    return 0;
}
