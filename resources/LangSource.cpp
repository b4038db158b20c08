/*
 * Checks and encodes the wizard texts of one language. ReadLanguageSource splits a source into
 * ItemNN=text lines, matches each number to a known TextItem and runs CheckText on it, which
 * decodes the UTF-8 and measures the text in character cells against the limit of its kind; every
 * fault of the source is gathered into one error. EncodeLanguageFile writes accepted texts as an
 * ini-style file with CR LF line ends, in UTF-16 little-endian behind a byte order mark.
 */
#include "LangSource.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/CodePage.h"

namespace orla::resources {

namespace {

// Widest text of each kind, in character cells, from the controls' sizes at the wizards' 9-point font: a
// button holds about 12 cells with its arrow, a page line about 64, a body about 12 lines of 64.
int MaxCells(TextKind kind) {
    switch (kind) {
        case TextKind::Button:
            return 10;
        case TextKind::Title:
            return 45;
        case TextKind::Choice:
            return 54;
        case TextKind::Step:
            return 48;
        case TextKind::Line:
            return 64;
        case TextKind::Paragraph:
            return 200;
    }
    // Reached only for a value outside the enumeration, whose limit of 0 makes every text too
    // wide.
    return 0;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 (110xxxxx) gives 2, 0xE2 gives 3, 0xF0 gives 4; a
        // continuation byte (10xxxxxx) or 0xF8 and up gives 0 and fails.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // Keeps the payload bits of the lead: for length 2 the mask is 0x7F >> 2 = 0x1F.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and UTF-16
        // surrogates.
        if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out += c;
        i += length;
    }
    return out;
}

bool IsWide(char32_t c) {
    // Code points in these East Asian ranges take two cells, all others one.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The white space the wizards' parser trims from a line's ends.
bool IsTrimmedSpace(char32_t c) {
    constexpr std::u32string_view kSpaces = U" \t\n\v\f\r\u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    // U+2000 to U+200A, the typographic spaces, are trimmed as well.
    return kSpaces.find(c) != std::u32string_view::npos || (c >= 0x2000 && c <= 0x200A);
}

const TextItem* FindItem(int number) {
    auto found = std::find_if(kTextItems.begin(), kTextItems.end(),
                              [number](const TextItem& item) { return item.number == number; });
    return found == kTextItems.end() ? nullptr : &*found;
}

// Counts non-overlapping occurrences: "000" holds one "00", "0000" two.
size_t Count(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Pads to two digits at least: 7 gives Item07, 12 gives Item12, 123 gives Item123.
std::string EntryName(int number) { return (number < 10 ? "Item0" : "Item") + std::to_string(number); }

// "Item07=text" gives 7 and "text"; nullopt when the line is not of that form.
std::optional<std::pair<int, std::string_view>> SplitEntry(std::string_view line) {
    constexpr std::string_view kPrefix = "Item";
    const size_t equals = line.find('=');
    if (!line.starts_with(kPrefix) || equals == std::string_view::npos) return std::nullopt;
    const std::string_view digits = line.substr(kPrefix.size(), equals - kPrefix.size());
    // At most three digits, so stoi below cannot overflow.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int number = std::stoi(std::string(digits));
    // Only the form EntryName writes is accepted: Item007 reads as 7, whose name Item07 differs,
    // so the line fails.
    if (digits != EntryName(number).substr(kPrefix.size())) return std::nullopt;  // Item07, never Item7
    // The text is everything after the first '=', so it may hold further '=' signs.
    return std::pair{number, line.substr(equals + 1)};
}

}  // namespace

int CellWidth(std::string_view text) {
    const auto decoded = DecodeUtf8(text);
    // Text that is not valid UTF-8 counts as zero cells.
    if (!decoded) return 0;
    int cells = 0;
    for (char32_t c : *decoded) cells += IsWide(c) ? 2 : 1;
    return cells;
}

std::string CheckText(const TextItem& item, std::string_view text) {
    const auto decoded = DecodeUtf8(text);
    if (!decoded) return "is not valid UTF-8";
    if (decoded->empty()) return "is empty";
    // Tab and the other C0 controls fail here, before the white-space test.
    if (std::any_of(decoded->begin(), decoded->end(), [](char32_t c) { return c < 0x20 || c == 0x7F; }))
        return "holds a control character";
    if (IsTrimmedSpace(decoded->front()) || IsTrimmedSpace(decoded->back()))
        return "begins or ends with white space, which the wizards would cut off";
    // Looks for a backslash followed by n; a real line feed already failed the control test.
    if (text.find("\\n") != std::string_view::npos)
        return "holds \"\\n\"; a text is one line and the pages break lines between texts";
    const int cells = CellWidth(text);
    if (cells > MaxCells(item.kind))
        return "is " + std::to_string(cells) + " cells wide; its control holds " +
               std::to_string(MaxCells(item.kind));
    const bool numbered =
        std::find(kNumberedItems.begin(), kNumberedItems.end(), item.number) != kNumberedItems.end();
    // A numbered text needs exactly one "00": "Step 00" passes, "Step 000" also counts one, "00 of
    // 00" fails.
    const size_t placeholders = Count(text, "00");
    if (numbered && placeholders != 1) return "must hold \"00\" exactly once, where the number goes";
    // An empty message means the text is accepted.
    return {};
}

Result<LanguageTexts> ReadLanguageSource(std::string_view source) {
    LanguageTexts texts;
    std::set<int> seen;  // numbers given, faulty or not: a faulty one is reported once, not as missing too
    std::string faults;  // every fault of the file, one a line, so that one build run shows them all
    const auto fault = [&faults](int lineNumber, const std::string& message) {
        faults += (faults.empty() ? "" : "\n") + ("line " + std::to_string(lineNumber) + ": ") + message;
    };
    int lineNumber = 0;
    while (!source.empty()) {
        ++lineNumber;
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // A last line without a newline consumes the whole rest.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // Sources with CR LF line ends read as LF ones.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        const auto entry = SplitEntry(line);
        if (!entry) {
            fault(lineNumber, "expected ItemNN=text or a # comment");
            continue;
        }
        const auto [number, text] = *entry;
        const std::string name = "text number " + std::to_string(number);
        const TextItem* item = FindItem(number);
        // Recorded before the checks, so a repeat is reported as "again" whatever the first copy's
        // fault.
        const bool again = !seen.insert(number).second;
        // Checks run in order, unknown number, repeat, then the text itself; only a text passing
        // all three is kept.
        if (!item) {
            fault(lineNumber, "no program shows " + name);
        } else if (again) {
            fault(lineNumber, name + " again");
        } else if (const std::string why = CheckText(*item, text); !why.empty()) {
            fault(lineNumber, name + " " + why);
        } else {
            texts.emplace(number, std::string(text));
        }
    }
    // Missing numbers are listed in kTextItems order, on one line after the line faults.
    std::string missing;
    for (const TextItem& item : kTextItems)
        if (!seen.contains(item.number))
            missing += (missing.empty() ? "" : ", ") + std::to_string(item.number);
    if (!missing.empty()) faults += (faults.empty() ? "" : "\n") + ("missing text numbers " + missing);
    // The error code stays 0: the faults lie in the source, not the system.
    if (!faults.empty()) return Error{faults};
    return texts;
}

std::string EncodeLanguageFile(std::string_view code, const LanguageTexts& texts) {
    // U+FEFF becomes the bytes FF FE below; the ';' line is an ini comment.
    std::string text = "\uFEFF; Orla wizard texts: " + std::string(code) + "\r\n[Texts]\r\n";
    // Entries follow the iteration order of texts, each ending in CR LF.
    for (const auto& [number, value] : texts) text += EntryName(number) + "=" + value + "\r\n";
    std::string bytes;
    // Each UTF-16 unit is written low byte first.
    for (char16_t c : Utf8ToUtf16(text)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace orla::resources
