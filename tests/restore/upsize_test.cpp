// The partition size line of UPSIZE.cmd and its echo: read as written, echoed and never run.
#include "restore/UpSize.h"

#include <gtest/gtest.h>

#include <optional>

using namespace revald;

// Blanks and the line end around a line are trimmed, but a blank after "=" stays in the value. The
// key must be exactly "SET UP_SIZE", in that case and with no blank before "=". The value is
// everything after the first "=". An empty value differs from no match. The first matching line
// wins, and a bare LF also ends a line.
TEST(UpSizeTest, TheFirstLineWhoseKeyIsExactlySetUpSizeGivesItsValue) {
    struct Case {
        const char* text;
        std::optional<std::string> value;
    } cases[] = {
        {"", std::nullopt},
        {"REM no size here\r\n", std::nullopt},
        {"SET UP_SIZE=58000\r\n", "58000"},
        {"  \tSET UP_SIZE=58000 \t\r\n", "58000"},
        {"SET UP_SIZE=58000", "58000"},
        {"SET UP_SIZE= 58000", " 58000"},
        {"SET UP_SIZE =58000\r\n", std::nullopt},
        {"set up_size=58000\r\n", std::nullopt},
        {"=SET UP_SIZE=1\r\n", std::nullopt},
        {"SET UP_SIZE=\r\n", ""},
        {"SET UP_SIZE=1=2\r\n", "1=2"},
        {"ECHO OFF\r\nSET UP_SIZE=100\r\nSET UP_SIZE=200\r\n", "100"},
        {"SET OTHER=1\nSET UP_SIZE=300\n", "300"},
    };
    for (const Case& c : cases) EXPECT_EQ(FindUpSize(c.text), c.value) << c.text;
}

// A caret goes before each of & | < > ^ ( ) and the double quote. A percent sign gets a caret
// after it instead, so "50%" becomes "50%^". An exclamation mark is left as it is.
TEST(UpSizeTest, EveryCharacterTheInterpreterActsOnIsEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"58000", "58000"},
        {"1 & DEL /S /Q X:\\*", "1 ^& DEL /S /Q X:\\*"},
        {"a|b", "a^|b"},
        {"<in >out", "^<in ^>out"},
        {"^", "^^"},
        {"(x)", "^(x^)"},
        {"\"q & r\"", "^\"q ^& r^\""},
        {"%PATH%", "%^PATH%^"},
        {"50%", "50%^"},
        {"%", "%^"},
        {"!x!", "!x!"},
    };
    for (const auto& [value, escaped] : cases) EXPECT_EQ(EscapeForEcho(value), escaped) << value;
    EXPECT_EQ(EchoUpSizeCommand("1 & X"), "ECHO UP_SIZE=1 ^& X");
}
