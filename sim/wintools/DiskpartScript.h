// The partitioning tool's script language, read into commands without running anything.
//
// One command a line (CR LF or LF), words separated by blanks, keywords in any case and shortened to any
// three or more of their first letters (SEL VOL, CRE PAR PRI); blank lines and REM lines are skipped.
// Parameters are NAME=VALUE, where the value may be quoted and any run of '=' separates it from the name,
// as the kit's own scripts write "SIZE==400".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orla::sim {

enum class DiskpartVerb {
    SelectDisk,
    SelectPartition,
    SelectVolume,
    Clean,
    CreatePrimary,
    Format,
    Assign,
    Remove,
    Active,
    Exit,
};

struct DiskpartCommand {
    DiskpartVerb verb = DiskpartVerb::Exit;
    int line = 0;  // 1-based line of the script
    // SELECT: the disk, partition or volume number; CREATE: SIZE in MiB (at least 1), none for the largest
    // free extent.
    std::optional<std::uint64_t> number;
    std::optional<char> letter;  // upper case: SELECT VOLUME, ASSIGN LETTER=, REMOVE LETTER=
    std::string fileSystem;      // FORMAT: "NTFS" (when not named) or "FAT32"
    std::string label;           // FORMAT
};

struct DiskpartScriptError {
    int line = 0;
    std::vector<std::string> message;  // the lines the tool prints
};

struct DiskpartScript {
    // The commands up to the first line that is no command, or up to and with EXIT.
    std::vector<DiskpartCommand> commands;
    // The first line that is no command (nothing after it runs), when there is one before EXIT.
    std::optional<DiskpartScriptError> error;
};

// The longest line read; a longer one is refused whole.
constexpr std::size_t kLongestScriptLine = 1024;

// The script's commands, from its text (UTF-8).
DiskpartScript ParseDiskpartScript(std::string_view text);

}  // namespace orla::sim
