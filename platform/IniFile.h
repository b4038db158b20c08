// Section/key/value text files with case-insensitive keys that keep unknown entries and comments on rewrite.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orla {

class IniFile {
public:
    struct Entry {
        std::string key;    // empty for a comment or blank line kept as raw text
        std::string value;
        std::string raw;    // the original line for comments and blank lines
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    static IniFile Parse(std::string_view text);
    std::string Serialize() const;

    // Values have surrounding blanks removed and a trailing "; comment" cut off.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string GetOr(std::string_view section, std::string_view key, std::string_view fallback) const;
    long long GetInt(std::string_view section, std::string_view key, long long fallback) const;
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
    std::vector<Section> sections_;  // sections_[0] is the unnamed head of the file
};

bool EqualsNoCase(std::string_view a, std::string_view b);
// The text without white space (C locale: blank, tab, CR, LF, VT, FF) at either end.
std::string_view TrimWhiteSpace(std::string_view text);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

}  // namespace orla
