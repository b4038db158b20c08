// RWINI.VBS write FILE SECTION VALUE KEY: sets KEY=VALUE in [SECTION] of the INI file FILE, making the file
// and its folders when missing.
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/Cscript.h"
#include "sim/wintools/CscriptIniText.h"
#include "sim/wintools/MachineRecord.h"
#include "sim/wintools/PathText.h"

namespace orla::sim {

namespace {

// Tab counts as a control character here, so a value holding a tab is refused.
bool HasControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// Why the part cannot stand in an INI line, or nothing when it can.
std::optional<std::string> UnwritablePart(std::string_view section, std::string_view key,
                                          std::string_view value) {
    // A ']' would close the header early; in a key, '=' would split it and a leading '[' or ';'
    // would read as a header or comment.
    if (TrimWhiteSpace(section).empty() || section.find(']') != std::string_view::npos ||
        HasControlCharacter(section))
        return "the section name '" + std::string(section) + "'";
    if (TrimWhiteSpace(key).empty() || key.find('=') != std::string_view::npos || key.starts_with('[') ||
        key.starts_with(';') || HasControlCharacter(key))
        return "the key '" + std::string(key) + "'";
    if (HasControlCharacter(value)) return "a value with a line break or control character";
    return std::nullopt;
}

int Fail(const std::string& message) {
    WriteLine(stderr, "cscript: RWINI.VBS: " + message);
    return 1;
}

}  // namespace

int RunRwini(const std::vector<std::string>& args) {
    // Exactly five arguments: the word write in any case, then FILE, SECTION, VALUE and KEY, with
    // the value before the key.
    if (args.size() != 5 || ToUpperAscii(args[0]) != "WRITE")
        return Fail("takes: write FILE SECTION VALUE KEY.");
    const std::string file = FullPath(args[1]);
    const std::string& section = args[2];
    const std::string& value = args[3];
    const std::string& key = args[4];
    if (std::optional<std::string> part = UnwritablePart(section, key, value))
        return Fail(*part + " cannot be written to an INI file.");

    std::string text;
    // A missing file starts as empty text, so SetIniEntry adds the section; its folder tree is
    // made first and a failure there ends the run.
    if (PathExists(file)) {
        Result<std::string> read = ReadWholeFile(file);
        if (!read) return Fail(read.error().message);
        text = std::move(*read);
    } else if (Status made = CreateFolderTree(FolderOf(file)); !made) {
        return Fail(made.error().message);
    }
    const std::string updated =
        SetIniEntry(text, Utf8ToCp1252(section), Utf8ToCp1252(key), Utf8ToCp1252(value));
    if (Status written = WriteWholeFile(file, updated, false); !written) return Fail(written.error().message);
    RecordMachineEvent("cscript", "RWINI.VBS wrote [" + section + "] " + key + " in " + file);
    return 0;
}

}  // namespace orla::sim
