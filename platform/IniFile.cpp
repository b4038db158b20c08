/*
 * Parses, queries, edits and writes back INI text, keeping each line's original text so that
 * unedited lines are written back as they were read, with LF line ends. The sections form a list
 * whose first element is never found by name and holds the comment and blank lines before the
 * first header. Each entry keeps its key, value, raw line and line number; an empty key marks a
 * comment or blank line. Parse stops at the first bad line and names its number. Set clears an
 * entry's raw text so Serialize writes it anew, quoting through Written whenever the bare text
 * would not read back the same.
 */
#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>

namespace orla {

namespace {

enum class Part { Section, Key, Value };

// Only bytes below 0x20 and DEL count, so bytes from 0x80 up, as in UTF-8 text, pass unescaped.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Newline, carriage return and tab get named escapes; other control bytes become \x with two
// upper-case hex digits, so byte 0x01 becomes "\x01". Backslash and quote are not touched here;
// Written prefixes them before calling.
void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (!IsControl(c)) {
        out += c;
        return;
    }
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
    out += code;
}

// A value's "; comment" is cut when the semicolon follows a blank, so values may still hold ';'.
std::string_view CutComment(std::string_view value) {
    // The search starts at 1, so a value that begins with ';' is kept whole. For example, "a;b ;
    // note" gives "a;b", and ";x" stays ";x".
    for (size_t i = 1; i < value.size(); ++i) {
        if (value[i] == ';' && IsBlank(value[i - 1])) return TrimWhiteSpace(value.substr(0, i));
    }
    return value;
}

// Whether the text, written bare, would read back differently or not as this part of a line.
bool NeedsQuotes(std::string_view text, Part part) {
    // Each test matches a way the parser would read bare text differently. Leading or trailing
    // white space would be trimmed, and a leading quote would start quoted text. A key starting
    // with ';', '#' or '[' would read as a comment or section, ']' ends a section name, '=' ends a
    // key, and " ;" starts a value's comment. Control bytes are refused bare by Parse. Empty text
    // is written bare.
    if (!text.empty() && (IsWhite(text.front()) || IsWhite(text.back()) || text.front() == '"')) return true;
    if (part == Part::Key && !text.empty() &&
        (text.front() == ';' || text.front() == '#' || text.front() == '['))
        return true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsControl(c) || (part == Part::Section && c == ']') || (part == Part::Key && c == '=') ||
            (part == Part::Value && c == ';' && i > 0 && IsBlank(text[i - 1])))
            return true;
    }
    return false;
}

// Bare text is never unescaped on reading, so backslashes are doubled only inside quotes. For
// example, the value " a\b" is written as "\" a\\\\b\"".
std::string Written(std::string_view text, Part part) {
    if (!NeedsQuotes(text, part)) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        AppendEscaped(out, c);
    }
    return out + "\"";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the quoted text at the start of text into out; the result is the length taken, quotes included.
Result<size_t> ReadQuoted(std::string_view text, std::string& out) {
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return i + 1;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) break;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
                const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
                if (low < 0) return Error{"\\x in a quoted text needs two hexadecimal digits", EINVAL};
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return Error{std::string("unknown escape \\") + text[i] + " in a quoted text", EINVAL};
        }
    }
    return Error{"a quoted text has no closing quote", EINVAL};
}

// A piece of a line for a message: quoted, and cut when long.
std::string Shown(std::string_view text) {
    constexpr size_t kLongest = 60;
    return "\"" + std::string(text.substr(0, kLongest)) + (text.size() > kLongest ? "...\"" : "\"");
}

// The rest of a line after a section name or a quoted value: nothing, or a "; comment".
bool OnlyComment(std::string_view rest) {
    rest = TrimWhiteSpace(rest);
    return rest.empty() || rest.front() == ';';
}

// The name in "[name] ; comment", bare or quoted.
Result<std::string> SectionName(std::string_view trimmed) {
    std::string_view rest = TrimWhiteSpace(trimmed.substr(1));
    std::string name;
    if (!rest.empty() && rest.front() == '"') {
        Result<size_t> taken = ReadQuoted(rest, name);
        if (!taken) return taken.error();
        rest = TrimWhiteSpace(rest.substr(*taken));
    } else {
        const size_t close = rest.find(']');
        name = std::string(TrimWhiteSpace(rest.substr(0, close)));
        rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close);
    }
    if (rest.empty() || rest.front() != ']')
        return Error{"the section name " + Shown(trimmed) + " has no closing ]", EINVAL};
    if (!OnlyComment(rest.substr(1)))
        return Error{"unexpected text after the section name: " + Shown(trimmed), EINVAL};
    if (name.empty()) return Error{"a section without a name", EINVAL};
    return name;
}

// The key and value of "key = value ; comment", each bare or quoted.
Result<std::pair<std::string, std::string>> KeyAndValue(std::string_view trimmed) {
    std::string key;
    std::string_view rest;
    if (trimmed.front() == '"') {
        Result<size_t> taken = ReadQuoted(trimmed, key);
        if (!taken) return taken.error();
        rest = TrimWhiteSpace(trimmed.substr(*taken));
    } else {
        const size_t eq = trimmed.find('=');
        if (eq == std::string_view::npos)
            return Error{"expected \"key = value\", \"[section]\" or a \"; comment\", not " + Shown(trimmed),
                         EINVAL};
        key = std::string(TrimWhiteSpace(trimmed.substr(0, eq)));
        rest = trimmed.substr(eq);
    }
    if (rest.empty() || rest.front() != '=')
        return Error{"expected \"=\" after the key in " + Shown(trimmed), EINVAL};
    if (key.empty()) return Error{"a key name is missing before \"=\" in " + Shown(trimmed), EINVAL};
    rest = TrimWhiteSpace(rest.substr(1));
    std::string value;
    if (!rest.empty() && rest.front() == '"') {
        Result<size_t> taken = ReadQuoted(rest, value);
        if (!taken) return taken.error();
        if (!OnlyComment(rest.substr(*taken)))
            return Error{"unexpected text after the quoted value: " + Shown(trimmed), EINVAL};
    } else {
        value = std::string(CutComment(rest));
    }
    return std::pair{std::move(key), std::move(value)};
}

}  // namespace

// isspace also counts vertical tab, form feed, CR and LF, not only blanks.
std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Base 10 only, and the whole text must be consumed, so "+5", " 5", "5 ", "0x10", empty text and
// values out of range all give nullopt.
std::optional<long long> ParseWholeNumber(std::string_view text) {
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    for (char c : text) AppendEscaped(out, c);
    return out;
}

Result<IniFile> IniFile::Parse(std::string_view text) {
    IniFile ini;
    int number = 0;
    while (!text.empty()) {
        // Lines are split on LF with any CR before it dropped, so CR LF files parse the same. A
        // last line without LF is still read, and a final LF does not add an empty line.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        const auto fail = [&](const std::string& what) {
            return Error{"line " + std::to_string(number) + ": " + what, EINVAL};
        };
        // Tab is the only control byte allowed, so a stray CR inside a line is refused.
        const auto control =
            std::find_if(line.begin(), line.end(), [](char c) { return IsControl(c) && c != '\t'; });
        if (control != line.end()) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(*control));
            return fail(std::string("control character ") + code + " in a text line");
        }
        const std::string_view trimmed = TrimWhiteSpace(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
            // Comment and blank lines keep their raw text in the current section with an empty
            // key, so Serialize writes them back in place.
            ini.sections_.back().entries.push_back(Entry{{}, {}, std::string(line), number});
        } else if (trimmed.front() == '[') {
            Result<std::string> name = SectionName(trimmed);
            if (!name) return fail(name.error().message);
            // Section names compare without regard to case, so [A] after [a] is refused and the
            // first line is named.
            if (const Section* first = ini.Find(*name))
                return fail("section [" + EscapeControlCharacters(*name) + "] appears again (first on line " +
                            std::to_string(first->line) + ")");
            ini.sections_.push_back(Section{std::move(*name), {}, std::string(line), number});
        } else {
            Result<std::pair<std::string, std::string>> entry = KeyAndValue(trimmed);
            if (!entry) return fail(entry.error().message);
            auto& [key, value] = *entry;
            Section& section = ini.sections_.back();
            const std::string shownKey = "key \"" + EscapeControlCharacters(key) + "\"";
            // Size 1 means only the leading nameless section exists, so no header has been read
            // yet.
            if (ini.sections_.size() == 1) return fail(shownKey + " comes before any [section]");
            for (const Entry& e : section.entries)
                if (!e.key.empty() && EqualsNoCase(e.key, key))
                    return fail(shownKey + " appears again in [" + EscapeControlCharacters(section.name) +
                                "] (first on line " + std::to_string(e.line) + ")");
            section.entries.push_back(Entry{std::move(key), std::move(value), std::string(line), number});
        }
    }
    return ini;
}

// The first section's header is never written. A section added by Set has no raw header, so one is
// built from its name. An entry that Set changed has lost its raw text and is written as key =
// value, dropping its old spacing and comment.
std::string IniFile::Serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        if (&section != &sections_.front())
            out +=
                (section.raw.empty() ? "[" + Written(section.name, Part::Section) + "]" : section.raw) + "\n";
        for (const Entry& entry : section.entries) {
            if (entry.key.empty() || !entry.raw.empty())
                out += entry.raw;
            else
                out += Written(entry.key, Part::Key) + " = " + Written(entry.value, Part::Value);
            out += "\n";
        }
    }
    return out;
}

// Starts after the first section, so the leading nameless one is never found, even by an empty
// name.
IniFile::Section* IniFile::Find(std::string_view section) {
    for (auto s = std::next(sections_.begin()); s != sections_.end(); ++s)
        if (EqualsNoCase(s->name, section)) return &*s;
    return nullptr;
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
    return const_cast<IniFile*>(this)->Find(section);
}

const IniFile::Entry* IniFile::FindEntry(std::string_view section, std::string_view key) const {
    if (const Section* s = Find(section)) {
        for (const Entry& e : s->entries)
            if (!e.key.empty() && EqualsNoCase(e.key, key)) return &e;
    }
    return nullptr;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    const Entry* entry = FindEntry(section, key);
    return entry ? std::optional<std::string>(entry->value) : std::nullopt;
}

std::string IniFile::GetOr(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto value = Get(section, key);
    return value ? *value : std::string(fallback);
}

// A missing key or a value that is not a whole number, such as "0x10", gives the fallback.
long long IniFile::GetInt(std::string_view section, std::string_view key, long long fallback) const {
    const auto value = Get(section, key);
    const auto number = value ? ParseWholeNumber(*value) : std::nullopt;
    return number.value_or(fallback);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = Find(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}, {}, 0});
        s = &sections_.back();
    }
    for (Entry& e : s->entries) {
        if (!e.key.empty() && EqualsNoCase(e.key, key)) {
            e.value = std::string(value);
            e.raw.clear();
            e.line = 0;
            return;
        }
    }
    // New keys go after the last key of the section, ahead of trailing blank lines.
    auto pos = s->entries.end();
    // Steps back over trailing blank lines only; a comment line stops the search. For example,
    // entries [a=1, blank, blank] get the new key at index 1.
    while (pos != s->entries.begin() && std::prev(pos)->key.empty() &&
           TrimWhiteSpace(std::prev(pos)->raw).empty())
        --pos;
    s->entries.insert(pos, Entry{std::string(key), std::string(value), {}, 0});
}

// Every entry whose key matches without regard to case is removed; comment lines stay.
void IniFile::Remove(std::string_view section, std::string_view key) {
    if (Section* s = Find(section)) {
        std::erase_if(s->entries, [&](const Entry& e) { return !e.key.empty() && EqualsNoCase(e.key, key); });
    }
}

bool IniFile::HasSection(std::string_view section) const { return Find(section) != nullptr; }

void IniFile::RemoveSection(std::string_view section) {
    // The search starts after the first section, so the leading one is never removed; every
    // section with a matching name goes.
    sections_.erase(std::remove_if(std::next(sections_.begin()), sections_.end(),
                                   [&](const Section& s) { return EqualsNoCase(s.name, section); }),
                    sections_.end());
}

// Matches the prefix without regard to case and returns names as stored, in file order.
std::vector<std::string> IniFile::SectionsWithPrefix(std::string_view prefix) const {
    std::vector<std::string> names;
    for (auto s = std::next(sections_.begin()); s != sections_.end(); ++s)
        if (s->name.size() >= prefix.size() &&
            EqualsNoCase(std::string_view(s->name).substr(0, prefix.size()), prefix))
            names.push_back(s->name);
    return names;
}

}  // namespace orla
