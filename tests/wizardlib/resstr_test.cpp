// UI texts: the language file parser and the lookup by text number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "wizardlib/LanguageFile.h"
#include "wizardlib/MediaFile.h"
#include "wizardlib/OrlaResStrManager.h"

namespace {

// UTF-16LE bytes of an ASCII or UTF-8 text.
std::string Utf16Le(const std::u16string& text) {
    // Each 16-bit unit becomes two bytes, low byte first, so u"A" gives "A" followed by a zero
    // byte; a byte-order mark appears only when the text starts with one.
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// One parser input and the name and text pairs expected from it, in file order.
struct ParseCase {
    std::u16string file;
    std::vector<std::pair<std::string, std::string>> entries;
};

TEST(LanguageFileTest, Lines) {
    // Only line ends are trimmed, so "Item01 = Hello" keeps the blanks beside '=' as the name
    // "Item01 " and the text " Hello". "=nothing" is dropped because its '=' is at position 0, and
    // a line with no '=' is dropped too. The line "; Item07" is kept as an ordinary name.
    const ParseCase cases[] = {
        {u"[Page]\r\nItem01=Hello\r\n", {{"Item01", "Hello"}}},
        {u"Item01 = Hello\n", {{"Item01 ", " Hello"}}},
        {u"  \tItem02=x \t\r\n", {{"Item02", "x"}}},
        {u"Item05=\nItem06=a=b\n", {{"Item05", ""}, {"Item06", "a=b"}}},
        {u"=nothing\nno equals sign\n\n; Item07=comment\n", {{"; Item07", "comment"}}},
        {u"Item08=last line without line feed", {{"Item08", "last line without line feed"}}},
        {u"Item09=Gr\u00fc\u00dfe \u05e9\u05dc\u05d5\u05dd\n",
         {{"Item09", "Gr\u00fc\u00dfe \u05e9\u05dc\u05d5\u05dd"}}},
        // Ideographic and no-break spaces are white space too; the byte-order mark is not.
        {u"\u3000Item10=a\u00a0\n", {{"Item10", "a"}}},
        {u"\ufeffItem11=first\nItem12=second\n", {{"\ufeffItem11", "first"}, {"Item12", "second"}}},
    };
    // Each case is parsed alone, and its pairs are compared as UTF-8 strings.
    for (const ParseCase& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const LanguageEntry& e : ParseLanguageFile(Utf16Le(c.file))) got.emplace_back(e.name, e.text);
        EXPECT_EQ(got, c.entries);
    }
}

TEST(LanguageFileTest, AnOddTrailingByteIsIgnored) {
    // "Item01=ab" is 18 bytes; the added "Z" makes 19, and the decoder stops at the last full
    // pair, so the text stays "ab".
    const std::string bytes = Utf16Le(u"Item01=ab") + "Z";
    const auto entries = ParseLanguageFile(bytes);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "ab");
}

// Each test gets a fresh machine whose drive X is a ramdisk under the temporary folder, so files
// written under drives/X/Kit/Lang are reached as X:\Kit\Lang\Mavrel_<code>.ini.
class ResStrManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "drives/X/Kit/Lang");
        orla::test::WriteFile(dir_ / "machine.ini", "[drive.X]\ntype = ramdisk\npath = drives/X\n");
        machine_ = std::make_unique<orla::test::ScopedMachine>(dir_.path());
    }
    // Ends the scoped machine right after each test, before the fixture and its TempDir are
    // destroyed.
    void TearDown() override { machine_.reset(); }

    // Writes the file as UTF-16LE; the text supplies any byte-order mark itself.
    void Language(const std::string& code, const std::u16string& text) const {
        orla::test::WriteFile(dir_ / ("drives/X/Kit/Lang/Mavrel_" + code + ".ini"), Utf16Le(text));
    }

    orla::test::TempDir dir_;
    std::unique_ptr<orla::test::ScopedMachine> machine_;
};

// Item07 appears in [Main] and in [Other], and the later "seven again" wins, so sections do not
// keep entries apart. "Item7" does not answer number 7, while 101 finds "Item101" and the absent
// number 21 gives empty text.
TEST_F(ResStrManagerTest, LooksUpTextNumbersInTheCurrentLanguage) {
    Language("US",
             u"\ufeff; the first line is a header\r\n[Main]\r\nItem00=zero\r\nItem07=seven\r\nItem09=nine\r\n"
             u"Item10=ten\r\nItem101=hundred and one\r\n[Other]\r\nItem07=seven again\r\nItem7=bare\r\n");
    Language("GR", u"\ufeff\r\nItem07=sieben\r\n");
    OrlaResStrManager texts({"US", "GR"}, "X:\\Kit\\");
    texts.SetLanguage("US");
    const struct {
        int item;
        const char* text;
    } cases[] = {{0, "zero"}, {7, "seven again"},       {9, "nine"},
                 {10, "ten"}, {101, "hundred and one"}, {21, ""}};
    for (const auto& c : cases) EXPECT_EQ(texts.GetText(c.item), c.text) << c.item;
    // An explicit code reads that language without changing the current one; FR was never listed,
    // so its lookup is empty.
    EXPECT_EQ(texts.GetText("GR", 7), "sieben");
    EXPECT_EQ(texts.GetText("FR", 7), "");
    EXPECT_EQ(texts.GetLanguage(), "US");
}

TEST_F(ResStrManagerTest, AnEntryOnTheFirstLineBehindAByteOrderMarkIsNotFound) {
    // The first line's name is the byte-order mark followed by "Item01", so number 1 never matches
    // it.
    Language("US", u"\ufeffItem01=lost\r\nItem02=found\r\n");
    OrlaResStrManager texts({"US"}, "X:\\Kit\\");
    EXPECT_EQ(texts.GetText("US", 1), "");
    EXPECT_EQ(texts.GetText("US", 2), "found");
}

TEST_F(ResStrManagerTest, WithoutACurrentLanguageTheLookupSwitchesToEng) {
    Language("US", u"\r\nItem02=us\r\n");
    OrlaResStrManager texts({"US"}, "X:\\Kit\\");
    // With no language set, a lookup sets the current language to ENG; no ENG file was loaded, so
    // the text is empty.
    EXPECT_EQ(texts.GetLanguage(), "");
    EXPECT_EQ(texts.GetText(2), "");
    EXPECT_EQ(texts.GetLanguage(), "ENG");
}

TEST_F(ResStrManagerTest, MissingFilesAndRepeatedCodesAreHarmless) {
    Language("JP", u"\r\nItem03=jp\r\n");
    // SK has no file and JP is listed twice; neither stops the JP texts from loading.
    OrlaResStrManager texts({"JP", "SK", "JP"}, "X:\\Kit\\");
    texts.SetLanguage("SK");
    EXPECT_EQ(texts.GetText(3), "");
    EXPECT_EQ(texts.GetText("JP", 3), "jp");
}

TEST_F(ResStrManagerTest, ALanguageFilePastItsLimitIsNotReadAtAll) {
    const std::u16string entries = u"\r\nItem01=first\r\n";
    const struct {
        size_t size;
        const char* text;
    } cases[] = {{kLanguageFileLimit, "first"}, {kLanguageFileLimit + 2, ""}};
    for (const auto& c : cases) {
        // Blanks at the end of the last line are trimmed away.
        Language("US", entries + std::u16string(c.size / 2 - entries.size(), u' '));
        // The file is read when the manager is constructed, so standard error is captured around
        // the constructor to see the size message.
        testing::internal::CaptureStderr();
        OrlaResStrManager texts({"US"}, "X:\\Kit\\");
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(texts.GetText("US", 1), c.text) << c.size;
        EXPECT_EQ(
            logged.find("X:\\Kit\\Lang\\Mavrel_US.ini is larger than 4194304 bytes") != std::string::npos,
            c.size > kLanguageFileLimit)
            << logged;
    }
}

}  // namespace
