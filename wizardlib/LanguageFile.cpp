#include "LanguageFile.h"

#include "platform/CodePage.h"

namespace {

// The characters the wide-character classification counts as white space. The byte-order mark U+FEFF is
// not among them, so a mark at the start of a file stays part of the first line.
bool IsWideSpace(char16_t c) {
    constexpr std::u16string_view kSpaces = u" \t\n\v\f\r\u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return kSpaces.find(c) != std::u16string_view::npos || (c >= 0x2000 && c <= 0x200A);
}

std::u16string_view Trim(std::u16string_view line) {
    while (!line.empty() && IsWideSpace(line.back())) line.remove_suffix(1);
    while (!line.empty() && IsWideSpace(line.front())) line.remove_prefix(1);
    return line;
}

std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(low | (high << 8));
    }
    return text;
}

}  // namespace

std::vector<LanguageEntry> ParseLanguageFile(std::string_view bytes) {
    const std::u16string text = DecodeUtf16Le(bytes);
    std::vector<LanguageEntry> entries;
    std::u16string_view rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find(u'\n');
        const std::u16string_view line = Trim(rest.substr(0, end));
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
        const size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos || equals == 0) continue;
        entries.push_back(
            {orla::Utf16ToUtf8(line.substr(0, equals)), orla::Utf16ToUtf8(line.substr(equals + 1))});
    }
    return entries;
}
