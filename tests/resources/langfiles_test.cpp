// The language files the build ships beside the programs, read the way the wizards read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "resources/LangSource.h"
#include "tests/support/TestSupport.h"
#include "wizardlib/LanguageFile.h"
#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/OrlaResStrManager.h"

namespace {

namespace fs = std::filesystem;
using orla::resources::kTextItems;

std::vector<std::string> ProductCodes() {
    std::vector<std::string> codes;
    OrlaLangInfo::ListCodes(codes);
    return codes;
}

orla::resources::LanguageTexts Source(const std::string& code) {
    const auto texts = orla::resources::ReadLanguageSource(
        orla::test::ReadFile(fs::path(ORLA_LANG_SOURCES) / (code + ".txt")));
    EXPECT_TRUE(texts) << code << ": " << texts.error().message;
    return texts ? *texts : orla::resources::LanguageTexts{};
}

// A machine whose X:\Kit holds the built Lang folder, as it lies beside the programs.
class ShippedLanguagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "drives/X/Kit");
        fs::copy(orla::test::BinDir() / "Lang", dir_ / "drives/X/Kit/Lang", fs::copy_options::recursive);
        orla::test::WriteFile(dir_ / "machine.ini", "[drive.X]\ntype = ramdisk\npath = drives/X\n");
        machine_ = std::make_unique<orla::test::ScopedMachine>(dir_.path());
    }
    void TearDown() override { machine_.reset(); }

    orla::test::TempDir dir_;
    std::unique_ptr<orla::test::ScopedMachine> machine_;
};

TEST_F(ShippedLanguagesTest, EveryProductLanguageHasEveryTextTheProgramsShow) {
    const std::vector<std::string> codes = ProductCodes();
    ASSERT_EQ(codes.size(), 29u);
    const OrlaResStrManager texts(codes, "X:\\Kit\\");
    for (const std::string& code : codes) {
        const auto source = Source(code);
        for (const auto& item : kTextItems) {
            const std::string text = texts.GetText(code, item.number);
            EXPECT_FALSE(text.empty()) << code << " item " << item.number;
            EXPECT_EQ(text, source.count(item.number) ? source.at(item.number) : "")
                << code << " item " << item.number;
        }
    }
}

// A file holds the listed entries and nothing else: no entry lost behind the byte-order mark, no stray line
// that the parser would take for an entry.
TEST_F(ShippedLanguagesTest, AFileHoldsExactlyTheListedEntries) {
    std::set<std::string> expected;
    for (const auto& item : kTextItems)
        expected.insert((item.number < 10 ? "Item0" : "Item") + std::to_string(item.number));
    for (const std::string& code : ProductCodes()) {
        const fs::path file = orla::test::BinDir() / "Lang" / ("Mavrel_" + code + ".ini");
        std::set<std::string> names;
        for (const LanguageEntry& entry : ParseLanguageFile(orla::test::ReadFile(file)))
            names.insert(entry.name);
        EXPECT_EQ(names, expected) << file;
    }
}

// The language page names every language in its own words: a name shared by two languages, or a file that
// is mostly English, is a copy that was never translated.
TEST_F(ShippedLanguagesTest, EveryLanguageIsItsOwn) {
    const std::vector<std::string> codes = ProductCodes();
    const OrlaResStrManager texts(codes, "X:\\Kit\\");
    std::set<std::string> names;
    for (const std::string& code : codes) {
        EXPECT_TRUE(names.insert(texts.GetText(code, 7)).second) << code << " " << texts.GetText(code, 7);
        if (code == "US") continue;
        int sameAsEnglish = 0;
        for (const auto& item : kTextItems)
            sameAsEnglish += texts.GetText(code, item.number) == texts.GetText("US", item.number);
        EXPECT_LE(sameAsEnglish, 2) << code;
    }
}

}  // namespace
