#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orla {

namespace {

// A value's "; comment" is cut when the semicolon follows a blank, so values may still hold ';'.
std::string_view CutComment(std::string_view value) {
    for (size_t i = 1; i < value.size(); ++i) {
        if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) return TrimWhiteSpace(value.substr(0, i));
    }
    return value;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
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

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    ini.sections_.push_back(Section{});
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view trimmed = TrimWhiteSpace(line);
        if (trimmed.size() >= 2 && trimmed.front() == '[') {
            size_t close = trimmed.find(']');
            if (close != std::string_view::npos) {
                ini.sections_.push_back(Section{std::string(TrimWhiteSpace(trimmed.substr(1, close - 1))), {}});
                continue;
            }
        }
        size_t eq = trimmed.find('=');
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' || eq == std::string_view::npos) {
            ini.sections_.back().entries.push_back(Entry{{}, {}, std::string(line)});
            continue;
        }
        ini.sections_.back().entries.push_back(
            Entry{std::string(TrimWhiteSpace(trimmed.substr(0, eq))), std::string(CutComment(TrimWhiteSpace(trimmed.substr(eq + 1)))),
                  std::string(line)});
    }
    return ini;
}

std::string IniFile::Serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        if (!section.name.empty()) out += "[" + section.name + "]\n";
        for (const Entry& entry : section.entries) {
            out += entry.key.empty() ? entry.raw : entry.key + " = " + entry.value;
            out += "\n";
        }
    }
    return out;
}

IniFile::Section* IniFile::Find(std::string_view section) {
    for (Section& s : sections_)
        if (!s.name.empty() && EqualsNoCase(s.name, section)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
    return const_cast<IniFile*>(this)->Find(section);
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    if (const Section* s = Find(section)) {
        for (const Entry& e : s->entries)
            if (!e.key.empty() && EqualsNoCase(e.key, key)) return e.value;
    }
    return std::nullopt;
}

std::string IniFile::GetOr(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto value = Get(section, key);
    return value ? *value : std::string(fallback);
}

long long IniFile::GetInt(std::string_view section, std::string_view key, long long fallback) const {
    auto value = Get(section, key);
    if (!value) return fallback;
    long long number = 0;
    auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), number);
    return ec == std::errc() && ptr == value->data() + value->size() ? number : fallback;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (sections_.empty()) sections_.push_back(Section{});
    Section* s = Find(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}});
        s = &sections_.back();
    }
    for (Entry& e : s->entries) {
        if (!e.key.empty() && EqualsNoCase(e.key, key)) {
            e.value = std::string(value);
            return;
        }
    }
    // New keys go after the last key of the section, ahead of trailing blank lines.
    auto pos = s->entries.end();
    while (pos != s->entries.begin() && std::prev(pos)->key.empty() && TrimWhiteSpace(std::prev(pos)->raw).empty()) --pos;
    s->entries.insert(pos, Entry{std::string(key), std::string(value), {}});
}

void IniFile::Remove(std::string_view section, std::string_view key) {
    if (Section* s = Find(section)) {
        std::erase_if(s->entries, [&](const Entry& e) { return !e.key.empty() && EqualsNoCase(e.key, key); });
    }
}

bool IniFile::HasSection(std::string_view section) const { return Find(section) != nullptr; }

void IniFile::RemoveSection(std::string_view section) {
    std::erase_if(sections_, [&](const Section& s) { return !s.name.empty() && EqualsNoCase(s.name, section); });
}

std::vector<std::string> IniFile::SectionsWithPrefix(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const Section& s : sections_)
        if (s.name.size() >= prefix.size() && EqualsNoCase(std::string_view(s.name).substr(0, prefix.size()), prefix))
            names.push_back(s.name);
    return names;
}

}  // namespace orla
