// The rules a language source must keep, and the language file made from it as the wizards read it.
#include "resources/LangSource.h"

#include <gtest/gtest.h>

#include <string>

#include "wizardlib/LanguageFile.h"

namespace {

using orla::resources::CheckText;
using orla::resources::kTextItems;
using orla::resources::ReadLanguageSource;
using orla::resources::TextItem;
using orla::resources::TextKind;

// A source with a valid text for every number. `line` takes the place of the entry of the same name, or
// comes last when no entry has its name.
std::string CompleteSource(const std::string& line = {}) {
    std::string source = "# a note\n\n";
    const std::string lineName = line.substr(0, line.find('='));
    bool placed = line.empty();
    for (const TextItem& item : kTextItems) {
        const std::string name = (item.number < 10 ? "Item0" : "Item") + std::to_string(item.number);
        if (name == lineName) {
            source += line + "\n";
            placed = true;
        } else {
            source += name + (item.number == 32 || item.number == 36 ? "=00 units" : "=Text") + "\n";
        }
    }
    return placed ? source : source + line + "\n";
}

TEST(LangSourceTest, TextRules) {
    const TextItem button{3, TextKind::Button};
    const TextItem line{33, TextKind::Line};
    const TextItem percent{32, TextKind::Line};
    const struct {
        TextItem item;
        std::string text;
        std::string fault;  // part of the message; empty when the text is fine
    } cases[] = {
        {button, "Next", ""},
        {button, "Continuer", ""},
        {button, "Fertigstellen", "13 cells wide; its control holds 10"},
        {button, "キャンセル", ""},            // five wide characters fill ten cells
        {button, "キャンセル中", "12 cells"},  // six do not fit
        {line, "", "is empty"},
        {line, " Text", "white space"},
        {line, "Text\u00a0", "white space"},
        {line, "Text\u3000", "white space"},
        {line, "Two\\nlines", "one line"},
        {line, "Tab\there", "control character"},
        {line, "\xC3\x28", "UTF-8"},
        {line, "\xE0\x80\xAF", "UTF-8"},  // an overlong form
        {percent, "Done: 00%", ""},
        {percent, "Done: 0%", "exactly once"},
        {percent, "Done: 00% of 100", "exactly once"},
        {line, "Costs 100 units", ""},  // "00" matters only where a number goes
    };
    for (const auto& c : cases) {
        const std::string fault = CheckText(c.item, c.text);
        if (c.fault.empty()) {
            EXPECT_EQ(fault, "") << c.text;
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.text << ": " << fault;
        }
    }
}

TEST(LangSourceTest, ReadsACompleteSource) {
    auto texts = ReadLanguageSource(CompleteSource("Item07=Deutsch"));
    ASSERT_TRUE(texts) << texts.error().message;
    EXPECT_EQ(texts->size(), kTextItems.size());
    EXPECT_EQ(texts->at(7), "Deutsch");
    EXPECT_TRUE(ReadLanguageSource("# Windows line ends\r\n" + CompleteSource()));
}

TEST(LangSourceTest, RefusesFaultySourcesNamingTheLine) {
    const struct {
        std::string source;
        std::string fault;
    } cases[] = {
        {CompleteSource("Item7=seven"), "expected ItemNN=text"},
        {CompleteSource("Item007=seven"), "expected ItemNN=text"},
        {CompleteSource("Label=x"), "expected ItemNN=text"},
        {CompleteSource("Item50=unused"), "no program shows text number 50"},
        {CompleteSource() + "Item03=again\n", "text number 3 again"},
        {CompleteSource("Item36=about 1 minute"), "text number 36 must hold \"00\""},
        {"# note\nItem02=Continue\nItem3=x\n", "line 3: expected ItemNN=text"},
        {"Item02=Continue\n", "missing text numbers 3, 4, 5, 6,"},
    };
    for (const auto& c : cases) {
        const auto texts = ReadLanguageSource(c.source);
        ASSERT_FALSE(texts) << c.fault;
        EXPECT_NE(texts.error().message.find(c.fault), std::string::npos) << texts.error().message;
    }
}

TEST(LangSourceTest, AFaultyTextIsReportedOnceAndNotAsMissing) {
    const auto texts = ReadLanguageSource(CompleteSource("Item05="));
    ASSERT_FALSE(texts);
    EXPECT_NE(texts.error().message.find("text number 5 is empty"), std::string::npos);
    EXPECT_EQ(texts.error().message.find("missing"), std::string::npos) << texts.error().message;
}

// The wizards' own parser reads back exactly the texts, the first one too: the byte-order mark ends up in
// the comment line, not in an entry name.
TEST(LangSourceTest, TheLanguageFileReadsBackThroughTheWizardsParser) {
    const orla::resources::LanguageTexts texts{
        {2, "Weiter"}, {7, "繁體中文（香港）"}, {32, "اكتمل: 00%"}, {101, "a=b"}, {108, "Ä 😀"}};
    const std::string bytes = orla::resources::EncodeLanguageFile("GR", texts);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::vector<std::pair<std::string, std::string>> got;
    for (const LanguageEntry& entry : ParseLanguageFile(bytes)) got.emplace_back(entry.name, entry.text);
    const std::vector<std::pair<std::string, std::string>> expected{{"Item02", "Weiter"},
                                                                    {"Item07", "繁體中文（香港）"},
                                                                    {"Item32", "اكتمل: 00%"},
                                                                    {"Item101", "a=b"},
                                                                    {"Item108", "Ä 😀"}};
    EXPECT_EQ(got, expected);
}

}  // namespace
