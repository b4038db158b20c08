// Section/key/value text files with case-insensitive keys that keep unknown entries and comments on rewrite.
//
// A line is blank, a comment (";" or "#" first), "[section]" or "key = value"; a "; comment" may follow a
// section name or a value after a blank. Names and values that a bare line cannot carry (line breaks and
// other control characters, blanks at either end, "=" in a key, "]" in a section name, " ;" in a value, a
// leading quote) are written in double quotes with C escapes (\\ \" \n \r \t \xHH), which the reader
// reverses; so no name or value can change the structure of the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace orla {

class IniFile {
  public:
    struct Entry {
        std::string key;  // empty for a comment or blank line kept as raw text
        std::string value;
        std::string raw;  // the line as read, written back while the entry is unchanged
        int line = 0;     // where the entry was read; 0 for one set since
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::string raw;  // the header line as read
        int line = 0;
    };

    // The sections of the text, or an error "line N: ..." for the first line that is none of the forms
    // above, holds a control character, or repeats a section or a key of its section.
    static Result<IniFile> Parse(std::string_view text);
    std::string Serialize() const;

    // Values have surrounding blanks removed and a trailing "; comment" cut off.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string GetOr(std::string_view section, std::string_view key, std::string_view fallback) const;
    long long GetInt(std::string_view section, std::string_view key, long long fallback) const;
    // The entry of the key, for the line it was read from.
    const Entry* FindEntry(std::string_view section, std::string_view key) const;
    // section and key are not empty.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void Remove(std::string_view section, std::string_view key);
    bool HasSection(std::string_view section) const;
    void RemoveSection(std::string_view section);
    // Names of sections whose name starts with prefix (case-insensitive), in file order.
    std::vector<std::string> SectionsWithPrefix(std::string_view prefix) const;
    const std::vector<Section>& Sections() const { return sections_; }

  private:
    Section* Find(std::string_view section);
    const Section* Find(std::string_view section) const;
    std::vector<Section> sections_ = std::vector<Section>(1);  // [0]: the unnamed head of the file
};

bool EqualsNoCase(std::string_view a, std::string_view b);
// The text without white space (C locale: blank, tab, CR, LF, VT, FF) at either end.
std::string_view TrimWhiteSpace(std::string_view text);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
// The text as a whole decimal number (an optional "-", digits, nothing else) that fits a long long.
std::optional<long long> ParseWholeNumber(std::string_view text);
// The text on one line: each control character written as \n, \r, \t or \xHH, everything else as it is.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace orla
