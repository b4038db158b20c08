/*
 * Turns a partitioning script's text into commands without touching any disk. ParseDiskpartScript
 * cuts the text into lines and hands each to ReadLine. ReadLine refuses over-long lines, splits
 * the rest into name and value words with SplitWords and skips blank and REM lines. It then finds
 * the verb in kVerbs by Names and lets that rule's reader check the remaining words and fill the
 * DiskpartCommand. The first line that yields an error ends parsing with that error, and EXIT ends
 * it as the last command.
 */
#include "sim/wintools/DiskpartScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/IniFile.h"

namespace orla::sim {

namespace {

constexpr std::size_t kLongestNtfsLabel = 32;
constexpr std::size_t kLongestFat32Label = 11;

// A word of a command line: its name, and the value after '=' when it has one; quotes are taken away.
struct Word {
    std::string name;
    std::optional<std::string> value;
};

using Words = std::vector<Word>;

// Newline is not a blank because the text is already cut into lines at it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

Words SplitWords(std::string_view line) {
    Words words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return words;
        Word word;
        std::string* part = &word.name;
        // A quote toggles quoting and is dropped, so LABEL="My Disk" gives name LABEL and value My
        // Disk. An unclosed quote runs to the end of the line.
        for (bool quoted = false; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == '=' && !quoted && !word.value) {
                // Any run of '=' parts name and value: the kit's scripts write "SIZE==400".
                while (i + 1 < line.size() && line[i + 1] == '=') ++i;
                // emplace makes the value present even when nothing follows, so SIZE= yields an
                // empty value, which Number refuses. After a value has begun, later '=' are kept
                // as text: A=b=c has value b=c.
                part = &word.value.emplace();
            } else {
                *part += line[i];
            }
        }
        words.push_back(std::move(word));
    }
}

// Whether the word names the keyword: all of it or at least its first three letters, in any case.
bool Names(const std::string& word, std::string_view keyword) {
    // SEL, SELE and SELECT all name SELECT, while SE is too short and SELECTS too long. A keyword
    // under three letters must be written whole.
    return word.size() >= std::min<std::size_t>(3, keyword.size()) && word.size() <= keyword.size() &&
           EqualsNoCase(word, keyword.substr(0, word.size()));
}

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars takes digits only, with no sign or blanks, and reports overflow past 64 bits as
    // an error. Trailing text, such as the k in 4k, makes it no number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// "E", "E:" or "E:\".
std::optional<char> Letter(std::string_view text) {
    if (text.empty() || text.size() > 3 || !std::isalpha(static_cast<unsigned char>(text[0])) ||
        (text.size() >= 2 && text[1] != ':') || (text.size() == 3 && text[2] != '\\'))
        return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// Characters, not bytes, of UTF-8 text: a lead byte with the continuation bytes it announces is one, and so
// is any other byte, so the text holds at most four bytes a character. Control characters make it no label.
std::optional<std::size_t> LabelLength(std::string_view label) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < label.size(); ++characters) {
        const unsigned char lead = static_cast<unsigned char>(label[i++]);
        if (lead < 0x20 || lead == 0x7F) return std::nullopt;
        const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // A truncated sequence stops at the first byte that is not a continuation and counts as
        // one character, and that byte starts the next one, so C3 41 counts two.
        for (std::size_t n = 0; n < more && i < label.size() && (label[i] & 0xC0) == 0x80; ++n) ++i;
    }
    return characters;
}

bool IsBare(const Word& word) { return !word.value; }

// The words after the first `from`, each a parameter the command takes once: a bare word (QUICK) or
// NAME=VALUE (SIZE=400). Calls take(name, value) for each; false when a word is refused or repeated.
template <typename Take>
bool ReadParameters(const Words& words, std::size_t from, Take take) {
    std::vector<std::string> seen;
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string name = ToUpperAscii(words[i].name);
        // Names are compared in upper case, so size=1 SIZE=2 is a repeat and refuses the line.
        // take receives the upper-case name.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) return false;
        seen.push_back(name);
        if (!take(name, words[i].value)) return false;
    }
    return true;
}

bool ReadSelect(const Words& words, DiskpartCommand& command) {
    if (words.size() < 2) return false;
    const Word& object = words[1];
    // SELECT DISK 0 or SELECT DISK=0.
    const bool joined = object.value.has_value();
    // The joined form must be exactly two words, and the spaced form exactly three with a third
    // that has no '='. So SELECT DISK 0 1 and SELECT DISK=0 1 are both refused.
    if (words.size() != (joined ? 2u : 3u) || (!joined && !IsBare(words[2]))) return false;
    const std::string& value = joined ? *object.value : words[2].name;
    if (Names(object.name, "DISK"))
        command.verb = DiskpartVerb::SelectDisk;
    else if (Names(object.name, "PARTITION"))
        command.verb = DiskpartVerb::SelectPartition;
    else if (Names(object.name, "VOLUME"))
        command.verb = DiskpartVerb::SelectVolume;
    else
        return false;
    // A number is tried first, so SELECT VOLUME 2 means index 2. Only VOLUME falls back to a drive
    // letter; DISK or PARTITION with a letter is refused.
    command.number = Number(value);
    if (command.verb == DiskpartVerb::SelectVolume && !command.number) command.letter = Letter(value);
    return command.number || command.letter;
}

// Any word after the keyword makes CLEAN, ACTIVE or EXIT invalid.
bool ReadAlone(const Words& words, DiskpartCommand&) { return words.size() == 1; }

bool ReadCreate(const Words& words, DiskpartCommand& command) {
    if (words.size() < 3 || !IsBare(words[1]) || !Names(words[1].name, "PARTITION") || !IsBare(words[2]) ||
        !Names(words[2].name, "PRIMARY"))
        return false;
    return ReadParameters(words, 3, [&](const std::string& name, const std::optional<std::string>& value) {
        // SIZE is the only parameter. SIZE=0 is refused, and leaving SIZE out keeps number empty.
        if (name != "SIZE" || !value) return false;
        command.number = Number(*value);
        return command.number && *command.number > 0;
    });
}

bool ReadFormat(const Words& words, DiskpartCommand& command) {
    // NTFS is set first so it stands when FS is absent. The label is checked after all words
    // because FS may follow LABEL, so LABEL="TWELVE CHARS" FS=FAT32 fails its 12 characters
    // against 11.
    command.fileSystem = "NTFS";
    const bool read =
        ReadParameters(words, 1, [&](const std::string& name, const std::optional<std::string>& value) {
            if (name == "QUICK" || name == "OVERRIDE") return !value;  // every format here is quick
            if (name == "LABEL" && value) {
                command.label = *value;
                return true;
            }
            if (name == "FS" && value) {
                command.fileSystem = ToUpperAscii(*value);
                return command.fileSystem == "NTFS" || command.fileSystem == "FAT32";
            }
            return false;
        });
    const std::optional<std::size_t> label = LabelLength(command.label);
    return read && label &&
           *label <= (command.fileSystem == "FAT32" ? kLongestFat32Label : kLongestNtfsLabel);
}

bool ReadLetter(const Words& words, DiskpartCommand& command) {
    // Shared by ASSIGN and REMOVE; with no parameter words it succeeds and leaves letter empty.
    return ReadParameters(words, 1, [&](const std::string& name, const std::optional<std::string>& value) {
        if (name != "LETTER" || !value) return false;
        command.letter = Letter(*value);
        return command.letter.has_value();
    });
}

struct VerbRule {
    std::string_view keyword;
    DiskpartVerb verb;  // SELECT finds its own from the object
    bool (*read)(const Words& words, DiskpartCommand& command);
    std::string_view syntax;
    std::string_view note = {};
};

// Rules are tried in order and the first whose keyword the word names wins. The verb listed for
// SELECT is replaced by ReadSelect.
constexpr VerbRule kVerbs[] = {
    {"SELECT", DiskpartVerb::SelectDisk, ReadSelect, "SELECT DISK=<n> | PARTITION=<n> | VOLUME={<n>|<d>}"},
    {"CLEAN", DiskpartVerb::Clean, ReadAlone, "CLEAN"},
    {"CREATE", DiskpartVerb::CreatePrimary, ReadCreate, "CREATE PARTITION PRIMARY [SIZE=<n>]"},
    {"FORMAT", DiskpartVerb::Format, ReadFormat,
     "FORMAT [FS=NTFS|FAT32] [LABEL=\"<label>\"] [QUICK] [OVERRIDE]",
     "A label holds at most 32 characters for NTFS and 11 for FAT32, and no control characters."},
    {"ASSIGN", DiskpartVerb::Assign, ReadLetter, "ASSIGN [LETTER=<d>]"},
    {"REMOVE", DiskpartVerb::Remove, ReadLetter, "REMOVE [LETTER=<d>]"},
    {"ACTIVE", DiskpartVerb::Active, ReadAlone, "ACTIVE"},
    {"EXIT", DiskpartVerb::Exit, ReadAlone, "EXIT"},
};

// The command of one line, nothing for a blank or REM line, or the lines of its error.
struct LineRead {
    std::optional<DiskpartCommand> command;
    std::vector<std::string> error;
};

LineRead ReadLine(std::string_view text, int line) {
    const std::string at = std::to_string(line);
    if (text.size() > kLongestScriptLine)
        return {std::nullopt,
                {"Line " + at + " is longer than " + std::to_string(kLongestScriptLine) +
                 " characters; DiskPart reads no such line."}};
    const Words words = SplitWords(text);
    // REM is checked before the table, so a bare REM is a remark and REMOVE needs at least four
    // letters.
    if (words.empty() || (IsBare(words[0]) && EqualsNoCase(words[0].name, "REM"))) return {};
    for (const VerbRule& rule : kVerbs) {
        if (!Names(words[0].name, rule.keyword)) continue;
        DiskpartCommand command;
        command.verb = rule.verb;
        command.line = line;
        // A keyword written with '=', such as CLEAN=1, is found but refused with that verb's
        // syntax.
        if (IsBare(words[0]) && rule.read(words, command)) return {command, {}};
        std::vector<std::string> error{
            "The arguments specified for the command on line " + at + " are not valid.",
            "Syntax: " + std::string(rule.syntax)};
        if (!rule.note.empty()) error.emplace_back(rule.note);
        return {std::nullopt, error};
    }
    return {std::nullopt,
            {"The command \"" + EscapeControlCharacters(words[0].name) + "\" on line " + at +
                 " is not known to DiskPart.",
             "DiskPart runs ACTIVE, ASSIGN, CLEAN, CREATE PARTITION PRIMARY, EXIT, FORMAT, REM, REMOVE and "
             "SELECT."}};
}

}  // namespace

DiskpartScript ParseDiskpartScript(std::string_view text) {
    DiskpartScript script;
    int line = 0;
    for (std::size_t start = 0; start < text.size();) {
        // find gives npos on a last line without a newline, and min turns that into the text's
        // end, so the line is still read. A newline that ends the text opens no further line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view content = text.substr(start, end - start);
        // Only a CR right before the LF is cut, so CR LF and LF scripts read alike; other CRs are
        // blanks to SplitWords.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        start = end + 1;
        LineRead read = ReadLine(content, ++line);
        if (!read.error.empty()) {
            script.error = DiskpartScriptError{line, std::move(read.error)};
            return script;
        }
        if (!read.command) continue;
        script.commands.push_back(*read.command);
        // Lines after EXIT are not read at all, so an error there never surfaces.
        if (read.command->verb == DiskpartVerb::Exit) return script;
    }
    return script;
}

}  // namespace orla::sim
