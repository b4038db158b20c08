// Fuzzes the partitioning tool's script reader. Any text gives commands in the order of their lines and at
// most one error after them, each command within what the tool can run: numbers where the command takes
// them, letters A to Z, a known file system and a label it can carry, EXIT only last.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/wintools/DiskpartScript.h"

namespace {

using orla::sim::DiskpartCommand;
using orla::sim::DiskpartVerb;

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckCommand(const DiskpartCommand& command) {
    Require(!command.letter || (*command.letter >= 'A' && *command.letter <= 'Z'));
    switch (command.verb) {
        case DiskpartVerb::SelectDisk:
        case DiskpartVerb::SelectPartition:
            Require(command.number && !command.letter);
            break;
        case DiskpartVerb::SelectVolume:
            Require(command.number.has_value() != command.letter.has_value());
            break;
        case DiskpartVerb::CreatePrimary:
            Require(!command.number || *command.number > 0);
            break;
        case DiskpartVerb::Format:
            Require(command.fileSystem == "NTFS" || command.fileSystem == "FAT32");
            Require(command.label.size() <= 32 * 4);  // at most 32 characters of up to 4 bytes
            for (unsigned char c : command.label) Require(c >= 0x20 && c != 0x7F);
            break;
        case DiskpartVerb::Clean:
        case DiskpartVerb::Active:
        case DiskpartVerb::Exit:
            Require(!command.number && !command.letter);
            break;
        case DiskpartVerb::Assign:
        case DiskpartVerb::Remove:
            Require(!command.number);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orla::sim::DiskpartScript script = orla::sim::ParseDiskpartScript(text);
    int line = 0;
    for (const DiskpartCommand& command : script.commands) {
        Require(command.line > line);
        line = command.line;
        CheckCommand(command);
        Require(command.verb != DiskpartVerb::Exit || &command == &script.commands.back());
    }
    const bool exited = !script.commands.empty() && script.commands.back().verb == DiskpartVerb::Exit;
    if (script.error) {
        Require(!exited && script.error->line > line && !script.error->message.empty());
        for (std::string_view message : script.error->message) Require(!message.empty());
    }
    // Lines are counted by their ends: no line lies past the last of the text.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    Require(static_cast<std::size_t>(script.error ? script.error->line : line) <= lines);
    return 0;
}
