/*
 * Converts text between Windows-1252 bytes, UTF-8 and UTF-16. Bytes become code points through the
 * 0x80-0x9F table and are then encoded as UTF-8. The reverse path decodes UTF-8 one code point at
 * a time with NextCodePoint, then maps each code point back to a byte, or to '?' when Windows-1252
 * has none.
 */
#include "CodePage.h"

#include <cstdint>

namespace orla {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Byte 0x80 gives U+20AC, and an undefined byte such as 0x81 gives '?'. Bytes below 0x80 and from
// 0xA0 to 0xFF equal their code points.
char16_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80] ? kHigh[byte - 0x80] : u'?';
    return byte;
}

// Picks 1 to 4 bytes by range. U+20AC is below 0x10000, so it becomes E2 82 AC: 0x20AC>>12 is 2,
// the middle six bits are 0x02 and the low six are 0x2C.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point; malformed input yields U+FFFD and moves on by one byte.
std::uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // The lead byte sets the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
    // 4. Continuation bytes and leads from 0xF8 up give 0. Overlong forms and encoded surrogates
    // are not rejected.
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // 0x7F>>length keeps only the payload bits of the lead: 0x1F for 2 bytes, 0x0F for 3 and 0x07
    // for 4.
    std::uint32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        // A bad continuation advances just one byte, so the byte after the lead is decoded afresh
        // on the next call.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += length;
    return cp;
}

}  // namespace

std::string Cp1252ByteToUtf8(unsigned char byte) {
    std::string out;
    AppendUtf8(out, Cp1252ToCodePoint(byte));
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The input size is only a lower bound, since bytes from 0x80 up grow to two or three UTF-8
    // bytes.
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const std::uint32_t cp = NextCodePoint(text, i);
        // Code points equal to their own byte pass through. U+0080 to U+009F and U+FFFD from
        // malformed input match no table entry and become '?'.
        if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        // Zero table entries are skipped. U+2122 matches index 25, giving byte 0x99.
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] && kHigh[k] == cp) mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        std::uint32_t cp = NextCodePoint(text, i);
        // Code points above the BMP become a surrogate pair. U+1F600 less 0x10000 is 0xF600;
        // 0xF600>>10 is 0x3D, giving D83D, and the low 10 bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D<<10)
        // + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // a lone surrogate
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace orla
