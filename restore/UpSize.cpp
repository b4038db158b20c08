/*
 * Finds the UP_SIZE value in the text of the media's UPSIZE.cmd, and builds the ECHO command that
 * writes it to the log, escaped by EscapeForEcho.
 */
#include "UpSize.h"

#include "wizardlib/TextLines.h"

namespace revald {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr std::string_view kEscaped = "&|<>^()\"";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::optional<std::string> FindUpSize(std::string_view text) {
    for (std::string_view line : SplitTextLines(text)) {
        line = Trim(line);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        // Only the whole line is trimmed. "SET UP_SIZE=40000" gives "40000", while "SET UP_SIZE =
        // 1" has the key "SET UP_SIZE " and does not match.
        if (line.substr(0, equals) == "SET UP_SIZE") return std::string(line.substr(equals + 1));
    }
    return std::nullopt;
}

std::string EscapeForEcho(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (kEscaped.find(c) != std::string_view::npos) escaped += '^';
        escaped += c;
        // The text "%A%" becomes "%^A%^".
        if (c == '%') escaped += '^';
    }
    return escaped;
}

std::string EchoUpSizeCommand(std::string_view value) { return "ECHO UP_SIZE=" + EscapeForEcho(value); }

}  // namespace revald
