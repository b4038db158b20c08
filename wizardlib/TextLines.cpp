/*
 * Splits and builds CR LF text and reads leading decimal numbers; the functions keep no state.
 */
#include "TextLines.h"

#include <cctype>
#include <climits>

std::string ScriptLines(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string_view> SplitTextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Only a line followed by LF loses a trailing CR: "a\r\nb\r" gives "a" and "b\r". Empty
        // lines between two LFs are kept.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

int LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The check runs after each digit, so the long long never overflows. A sign is not read,
        // so "-5" gives 0.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}
