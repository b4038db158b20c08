/*
 * Checks IniFile parsing, lookup and rewriting, and the locked machine-file update built on it.
 * Lookups ignore the case of section and key names, and a rewrite keeps untouched lines byte for
 * byte. Parameterised cases show three things: hostile names and values survive a Set, Serialize
 * and Parse round trip without adding sections or keys; quoted values decode their escapes; and
 * malformed text is refused with a one-line message that starts with its line number. A last test
 * runs four threads through UpdateMachineFile at once and checks that every key they set is still
 * in the file.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "platform/Machine.h"
#include "tests/support/TestSupport.h"

namespace orla::test {
namespace {

using namespace std::string_literals;
using Structure = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

// Every section with its keys and values, in file order: what a reader of the file sees.
Structure StructureOf(const IniFile& ini) {
    // Flattens the file to section names and their key-value pairs, so two files compare equal
    // when a reader would see the same sections and keys, however they are spelled out.
    Structure out;
    for (const IniFile::Section& section : ini.Sections()) {
        out.push_back({section.name, {}});
        // Entries with an empty key are left out, so only key-value pairs are compared and no
        // other kind of entry a section holds.
        for (const IniFile::Entry& entry : section.entries)
            if (!entry.key.empty()) out.back().second.emplace_back(entry.key, entry.value);
    }
    return out;
}

// Records a failed parse as a test failure but still returns an empty IniFile, so the caller's
// later expectations fail instead of dereferencing an error result.
IniFile Parsed(std::string_view text) {
    Result<IniFile> ini = IniFile::Parse(text);
    EXPECT_TRUE(ini) << ini.error().message << "\n" << text;
    return ini ? *ini : IniFile{};
}

TEST(IniFile, KeysAreCaseInsensitiveAndUnknownEntriesSurviveARewrite) {
    const std::string text =
        "; machine\n[Drive.X]   ; the PE drive\nType = ramdisk   ; the PE volume\nfuture_key = "
        "kept\n\n[other]\nx=1\n";
    // The text mixes comments after section and entry lines, a blank line, different cases and a
    // key no reader knows, all of which must outlive a rewrite.
    IniFile ini = Parsed(text);
    // "drive.x" and "TYPE" find section "Drive.X" and key "Type" because names are matched without
    // regard to case.
    EXPECT_EQ(ini.GetOr("drive.x", "TYPE", ""), "ramdisk");
    EXPECT_EQ(IniFile::Parse(ini.Serialize())->Serialize(), text);  // untouched lines stay as written
    ini.Set("DRIVE.X", "label", "PE");
    // A section that does not exist yet is added at the end of the file.
    ini.Set("new", "k", "v");
    // The replaced entry is written as "x = 2", with blanks around the equals sign, although the
    // original line read "x=1".
    ini.Set("other", "x", "2");
    const std::string out = ini.Serialize();
    EXPECT_NE(out.find("; machine\n[Drive.X]   ; the PE drive\nType = ramdisk   ; the PE volume\n"),
              std::string::npos);
    EXPECT_NE(out.find("future_key = kept\nlabel = PE\n\n[other]\nx = 2\n"), std::string::npos);
    EXPECT_NE(out.find("[new]\nk = v\n"), std::string::npos);
    EXPECT_EQ(Parsed(out).GetInt("other", "x", 0), 2);
}

// Only the section, key and value are used by the test; what is a description for readers, since
// the generated test names use the case index.
struct Hostile {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
};

// Names and values that would change the file's structure or read back differently if written bare.
class HostileText : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileText, RoundTripsWithoutChangingTheStructure) {
    const Hostile& c = GetParam();
    IniFile ini = Parsed("[drive.C]\npath = drives/C\n[packages]\n");
    ini.Set(c.section, c.key, c.value);
    const std::string text = ini.Serialize();
    const IniFile back = Parsed(text);
    // If a value such as "2\n[drive.Z]\npath = /" were written bare, the reparsed file would gain
    // a [drive.Z] section and the structures would differ.
    EXPECT_EQ(StructureOf(back), StructureOf(ini)) << text;
    EXPECT_EQ(back.Get(c.section, c.key), c.value) << text;
    // Serializing the reparsed file must give the same text again, so a file does not drift over
    // repeated rewrites.
    EXPECT_EQ(back.Serialize(), text);  // and it is stable from then on
}

// Names are built from the index ("Case0", "Case1", ...) because googletest accepts only letters,
// digits and underscores in a test name, and the descriptions hold blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileText,
    ::testing::Values(Hostile{"line feed making a drive", "battery", "status", "2\n[drive.Z]\npath = /"},
                      Hostile{"carriage return", "battery", "status", "2\r[drive.Z]"},
                      Hostile{"line feed in a key", "packages", "C:\\a\n[drive.Z]\npath", "/"},
                      Hostile{"line feed in a section", "x\n[drive.Z]", "path", "/"},
                      Hostile{"equals sign in a key", "drivers", "X:\\d\\a=b.inf", "loaded"},
                      Hostile{"key that looks like a section", "packages", "[drive.Z]", "installed"},
                      Hostile{"key that looks like a comment", "packages", "; C:\\x.msi", "installed"},
                      Hostile{"key that looks like a comment", "packages", "#x", "installed"},
                      Hostile{"blanks around a key", "packages", "  k\t", "v"},
                      Hostile{"closing bracket in a section", "a]b", "k", "v"},
                      Hostile{"blanks around a section", " s ", "k", "v"},
                      Hostile{"quote leading a section", "\"s\"", "k", "v"},
                      Hostile{"blanks around a value", "env", "Note", "  padded  "},
                      Hostile{"comment in a value", "env", "Note", "a ; b"},
                      Hostile{"tab before a semicolon", "env", "Note", "a\t;b"},
                      Hostile{"quotes around a value", "env", "Note", "\"quoted\""},
                      Hostile{"backslashes and a quote", "env", "Note", "\"C:\\dir\\\" x \\"},
                      Hostile{"NUL and other controls", "env", "N\0ul"s, "a\0b\x01\x7f"s},
                      Hostile{"empty value", "env", "Empty", ""},
                      Hostile{"semicolon without a blank", "env", "Path",
                              "X:\\Windows\\System32;X:\\Windows"},
                      Hostile{"bytes above 127", "drive.C", "label",
                              "Donn\xe9"
                              "es \xff"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return "Case" + std::to_string(info.index); });

// Each line shows one reading rule: the escapes \\, \", \n, \r, \t and \xHH inside quotes; a
// comment after the closing quote; blanks and semicolons kept inside quotes; a bare value taken
// literally; and a quoted key holding an equals sign.
TEST(IniFile, QuotedTextIsReadWithItsEscapes) {
    const std::pair<const char*, std::string> cases[] = {
        {R"(k = "a\\b\"c")", "a\\b\"c"},
        {R"(k = "\n\r\t")", "\n\r\t"},
        {R"(k = "\x41\x00\x7f" ; after)", "A\0\x7f"s},
        {R"(k = "  kept ; here  ")", "  kept ; here  "},
        {R"(k = C:\Kit\"x")", R"(C:\Kit\"x")"},  // a quote inside a bare value is plain text
        {R"("a=b" = 1)", "1"},
    };
    for (const auto& [line, value] : cases) {
        const IniFile ini = Parsed(std::string("[s]\n") + line + "\n");
        // A line that begins with a quote holds the quoted key: for "\"a=b\" = 1" the key looked
        // up is a=b and the expected value is "1"; every other line uses k.
        const std::string key = std::string(line).front() == '"' ? "a=b" : "k";
        EXPECT_EQ(ini.Get("s", key), value) << line;
    }
}

// line is the 1-based line the message must begin with; words are fragments that must all appear
// somewhere in the message.
struct Malformed {
    std::string text;
    int line;
    std::vector<const char*> words;
};

class MalformedText : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedText, IsRefusedNamingTheLine) {
    const Malformed& c = GetParam();
    Result<IniFile> ini = IniFile::Parse(c.text);
    ASSERT_FALSE(ini) << c.text;
    const std::string& message = ini.error().message;
    // rfind with position 0 can only match at the start, so a result of 0 means the message begins
    // with "line N: ".
    EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << message;
    for (const char* word : c.words)
        EXPECT_NE(message.find(word), std::string::npos) << word << " in: " << message;
    // A message must stay on one line even when it quotes the offending text.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// A repeated section or key is caught without regard to case ("[Drive.c]" after "[drive.C]"), is
// reported on its second line and names the line of the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedText,
    ::testing::Values(
        Malformed{"[system]\nmajor = 6\n[drive.C\npath = drives/C\n", 3, {"[drive.C", "no closing ]"}},
        Malformed{"[system]\nthis is no entry\n", 2, {"expected", "this is no entry"}},
        Malformed{"\x7f"
                  "ELF\x02\x01\x01\0\0\0"s,
                  1,
                  {"control character 0x7F"}},
        Malformed{"[s]\nk = a\0b\n"s, 2, {"control character 0x00"}},
        Malformed{"[s]\nk = a\rb\n", 2, {"control character 0x0D"}},
        Malformed{"[drive.C]\npath = a\n\n[Drive.c]\n", 4, {"[Drive.c]", "again", "line 1"}},
        Malformed{"[s]\nkey = 1\nKEY = 2\n", 3, {"KEY", "again", "[s]", "line 2"}},
        Malformed{"orphan = 1\n[s]\n", 1, {"orphan", "before any [section]"}},
        Malformed{"[s]\n[ ]\n", 2, {"without a name"}}, Malformed{"[s] x\n", 1, {"after the section name"}},
        Malformed{"[s]\n= 1\n", 2, {"key name is missing"}},
        Malformed{"[s]\nk = \"open\n", 2, {"no closing quote"}},
        Malformed{"[s]\nk = \"a\\qb\"\n", 2, {"unknown escape \\q"}},
        Malformed{"[s]\nk = \"\\x4\"\n", 2, {"two hexadecimal digits"}},
        Malformed{"[s]\nk = \"a\" b\n", 2, {"after the quoted value"}},
        Malformed{"[s]\n\"k\" 1\n", 2, {"expected \"=\""}}));

// Four threads each set 25 distinct keys through separate read-modify-write updates; if any update
// read the file before another thread's write and then overwrote it, some of the 100 keys would be
// missing.
TEST(IniFile, ConcurrentUpdatesLoseNothing) {
    TempDir dir;
    WriteFile(dir / "machine.ini", "[packages]\n");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                ASSERT_TRUE(UpdateMachineFile(dir.path(), [&](IniFile& ini) {
                    ini.Set("packages", "p" + std::to_string(t) + "_" + std::to_string(i), "1");
                }));
        });
    }
    // All writers must finish before the file is read, or keys still being written would look
    // lost.
    for (auto& w : writers) w.join();
    IniFile ini = Parsed(ReadFile(dir / "machine.ini"));
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            EXPECT_TRUE(ini.Get("packages", "p" + std::to_string(t) + "_" + std::to_string(i)));
}

}  // namespace
}  // namespace orla::test
