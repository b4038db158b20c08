// The recovery media description: its parsers, the drive scans of both programs, and the caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceMachine.h"
#include "wizardlib/LangList.h"
#include "wizardlib/MediaFile.h"
#include "wizardlib/NumberFile.h"
#include "wizardlib/OrlaDiscInfo.h"

namespace orla::test {
namespace {

using Codes = std::vector<std::string>;

TEST(LangListTest, Examples) {
    const struct {
        const char* text;
        Codes codes;
    } cases[] = {
        {"The installed languages are:\r\n  de-DE\r\n    Type: Fully localized language.\r\n  en-US\r\n"
         "    Fallback Languages en-US\r\nThe default system UI language is : en-US\r\n  fr-FR\r\n",
         {"GR", "US"}},
        {"The installed languages are:\n  fr-FR\n  en-US\n", {"FR", "US"}},
        {"The installed languages are:\n  ja-JP\n", {"JP", "US"}},
        {"The installed languages are:\n  pt-BR\n  zh-TW\n", {"TW", "US"}},
        {"The installed languages are:\n  xx-XX\n  unknown\n", {"US"}},
        // Only the first five characters count; duplicates stay.
        {"The installed languages are:\n\tde-DE (Germany)\n de-de\n", {"GR", "GR", "US"}},
        // Nothing before the heading is read.
        {"en-US\nfr-FR\nThe installed languages are:\nit-IT\n", {"IT", "US"}},
        {"", {"US"}},
    };
    // From the table: only lines after the heading count, and each gives its first five characters
    // after leading blanks or tabs, matched in any case. Unknown codes are dropped, as with pt-BR
    // and xx-XX, and duplicates are kept. Every result ends with a single US, even for empty text.
    // The first case leaves out fr-FR, which comes after the default-language line.
    for (const auto& c : cases) EXPECT_EQ(ParseLangList(c.text), c.codes) << c.text;
}

TEST(NumberFileTest, NumberOfDiscsLines) {
    const struct {
        const char* text;
        int number;
    } cases[] = {
        {"NumberOfDiscs=2\r\n", 2},
        {"[Info]\r\n   NumberOfDiscs= 3\r\n", 3},
        {"NumberOfDiscs=x\r\n", 0},
        {"NumberOfDiscs=4\r\nNumberOfDiscs=5\r\nOther=6\r\n", 5},
        {"NumberOfDiscs=4\r\nNumberOfDiscs=\r\n", 0},
        {"NumberOfDiscs=NumberOfDiscs=7", 7},
        // Every occurrence in the line as read goes, in one pass: what the removal joins stays.
        {"NumberOfDiscNumberOfDiscs=s=7", 0},
        {"8NumberOfDiscs=", 8},
        {"xNumberOfDiscs=7", 0},
        {"NumberOfDiscs=99999999999999999999", 2147483647},
        {"Discs=2\r\n", 0},
        {"", 0},
    };
    // From the table: the last line holding the key wins, even with an empty value ("4" then ""
    // gives 0). Lines without the key are ignored. The key text is cut out once and the rest is
    // read as a number, so "8NumberOfDiscs=" gives 8 and "xNumberOfDiscs=7" leaves "x7", which
    // gives 0. Overflow clamps to 2147483647.
    for (const auto& c : cases) EXPECT_EQ(ParseNumberOfDiscs(c.text), c.number) << c.text;
}

TEST(NumberFileTest, LastLineCounts) {
    const struct {
        const char* text;
        int number;
    } cases[] = {{"64000\r\n", 64000},  {"1\r\n2\r\n", 2}, {"  120abc", 120},
                 {"1\r\n2\r\n\r\n", 0}, {"", 0},           {"-5", 0}};
    // The last line counts, and leading blanks are skipped with digits read up to the first other
    // character ("  120abc" gives 120). One final break adds no line, but a second one makes the
    // last line empty, giving 0. A minus sign gives 0.
    for (const auto& c : cases) EXPECT_EQ(ParseNumberFile(c.text), c.number) << c.text;
}

class DiscInfoTest : public ServiceMachineTest {
  protected:
    void SetUp() override {
        ServiceMachineTest::SetUp();
        // The found root, mode, disc count and language list are kept per process. Resetting here
        // keeps one test's results out of the next, and fixes the program kind and program folder.
        OrlaDiscInfo::Reset(OrlaProgram::Restore, "X:\\Kit");
    }

    // The machine's only drive is the restore stick E:, marked as recovery media.
    void RestoreStick() {
        WriteMachine(Drive('E', "removable"));
        Put('E', "PRELOAD/MARK.MD5");
    }
};

TEST_F(DiscInfoTest, RestoreMediaIsTheFirstRemovableDriveWithTheMarker) {
    // A: carries the marker yet is passed over. D: and E: are not removable, and F: lacks the
    // marker, so G: is the first left.
    WriteMachine(Drive('A', "removable") + Drive('D', "cdrom") + Drive('E', "fixed") +
                 Drive('F', "removable") + Drive('G', "removable") + Drive('H', "removable"));
    for (char letter : {'A', 'D', 'E', 'G', 'H'}) Put(letter, "PRELOAD/MARK.MD5");
    Put('F', "PRELOAD/other.txt");
    EXPECT_EQ(OrlaDiscInfo().GetMediaRoot(), "G:");
}

TEST_F(DiscInfoTest, CreatorMediaIsTheFirstOpticalDriveWithTheDescription) {
    // The creator looks for SSRD.DAT on optical drives. The removable E: is ignored, F: has only
    // the restore marker, and G: matches with lower-case names.
    OrlaDiscInfo::Reset(OrlaProgram::Creator, "X:\\Kit");
    WriteMachine(Drive('E', "removable") + Drive('F', "cdrom") + Drive('G', "cdrom"));
    Put('E', "PRELOAD/SSRD.DAT");
    Put('F', "PRELOAD/MARK.MD5");
    Put('G', "preload/ssrd.dat");
    EXPECT_EQ(OrlaDiscInfo().GetMediaRoot(), "G:");
}

TEST_F(DiscInfoTest, AFoundRootIsKeptAndAMissingOneIsLookedForAgain) {
    WriteMachine(Drive('E', "removable"));
    OrlaDiscInfo disc;
    // An empty result is not kept, so the next call scans again. A found root is kept even after
    // the drive disappears from the machine.
    EXPECT_EQ(disc.GetMediaRoot(), "");
    Put('E', "PRELOAD/MARK.MD5");
    EXPECT_EQ(disc.GetMediaRoot(), "E:");
    WriteMachine("");
    EXPECT_EQ(disc.GetMediaRoot(), "E:");
}

TEST_F(DiscInfoTest, MediaModeTakesTheFirstFlagOnAFreshScan) {
    WriteMachine(Drive('E', "removable") + Drive('F', "removable"));
    Put('E', "PRELOAD/MARK.MD5");
    Put('E', "PRELOAD/MODE_SSRD.FLG");
    Put('F', "PRELOAD/MARK.MD5");
    Put('F', "PRELOAD/MODE_UCRD.FLG");
    Put('F', "PRELOAD/MODE_RP.FLG");
    OrlaDiscInfo disc;
    EXPECT_EQ(disc.GetMediaRoot(), "E:");
    // The stick in E: is pulled: the mode forgets the root and finds F:.
    WriteMachine(Drive('F', "removable"));
    // A fresh scan for the mode starts over from the drives. F: holds both UCRD and RP flags, and
    // RP wins.
    EXPECT_EQ(disc.GetMediaMode(), "RP");
    EXPECT_EQ(disc.GetMediaRoot(), "F:");
}

TEST_F(DiscInfoTest, NoModeFlagLeavesTheModeEmptyAndAskedAgain) {
    RestoreStick();
    OrlaDiscInfo disc;
    // An empty mode is not kept, so the flag added next is found.
    EXPECT_EQ(disc.GetMediaMode(), "");
    Put('E', "PRELOAD/MODE_UCRD.FLG");
    EXPECT_EQ(disc.GetMediaMode(), "UCRD");
}

TEST_F(DiscInfoTest, NumberOfDiscs) {
    RestoreStick();
    OrlaDiscInfo disc;
    ASSERT_EQ(disc.GetMediaRoot(), "E:");
    // A missing SSRD.DAT gives 0 without a prompt. A present file whose count parses to 0 prompts
    // once with its path, below.
    EXPECT_EQ(disc.GetNumberOfDiscs(), 0);  // no SSRD.dat: quiet
    EXPECT_TRUE(prompts_->Texts().empty());

    Put('E', "PRELOAD/SSRD.DAT", "[Media]\r\nNumberOfDiscs=x\r\n");
    EXPECT_EQ(disc.GetNumberOfDiscs(), 0);
    EXPECT_EQ(prompts_->Texts(),
              std::vector<std::string>{"NumberOfDiscs= is Not Found in File E:\\PRELOAD\\SSRD.dat"});

    Put('E', "PRELOAD/SSRD.DAT", "[Media]\r\n  NumberOfDiscs= 3\r\n");
    EXPECT_EQ(disc.GetNumberOfDiscs(), 3);
    Put('E', "PRELOAD/SSRD.DAT", "NumberOfDiscs=5\r\n");
    // Once a count other than 0 is found it is kept, so the rewritten file is not read.
    EXPECT_EQ(disc.GetNumberOfDiscs(), 3);
}

TEST_F(DiscInfoTest, ReadNumberFileFallsBackTo58000) {
    WriteMachine(Drive('X', "ramdisk"));
    const struct {
        const char* content;  // nullptr: no file
        int number;
    } cases[] = {
        {"64000\r\n", 64000}, {"", 58000}, {"size\r\n", 58000}, {"70000\r\n\r\n", 58000}, {nullptr, 58000}};
    for (const auto& c : cases) {
        // Removing the file first lets the nullptr case run with no file at all.
        std::filesystem::remove(DriveFolder('X') / "KOLA-TOOL/UPSIZE.INI");
        if (c.content) Put('X', "KOLA-TOOL/UPSIZE.INI", c.content);
        EXPECT_EQ(OrlaDiscInfo::ReadNumberFile("X:\\Kola-Tool\\upsize.ini"), c.number)
            << (c.content ? c.content : "none");
    }
}

TEST_F(DiscInfoTest, LanguageListIsReadOncePerProcess) {
    RestoreStick();
    Put('E', "PRELOAD/Lang.List", "The installed languages are:\r\n  fr-FR\r\n  en-US\r\n");
    OrlaDiscInfo disc;
    Codes list{"kept"};
    // GetLanguageList appends rather than replaces, so "kept" stays in front.
    disc.GetLanguageList(list);
    EXPECT_EQ(list, (Codes{"kept", "FR", "US"}));
    EXPECT_TRUE(disc.HasMultipleLanguages());
    Put('E', "PRELOAD/Lang.List", "The installed languages are:\r\n  en-US\r\n");
    // The list was read once, so the rewritten Lang.List with only en-US does not change the
    // answer.
    EXPECT_TRUE(disc.HasMultipleLanguages());
    EXPECT_EQ(disc.GetDefaultLanguage(), "US");
}

TEST_F(DiscInfoTest, MediaListingOnlyEnglishHasOneLanguage) {
    RestoreStick();
    Put('E', "PRELOAD/Lang.List", "The installed languages are:\r\n  en-US\r\n");
    // A list of only US counts as a single language.
    EXPECT_FALSE(OrlaDiscInfo().HasMultipleLanguages());
}

TEST_F(DiscInfoTest, WithoutMediaTheListIsEnglish) {
    Codes list;
    OrlaDiscInfo().GetLanguageList(list);
    EXPECT_EQ(list, Codes{"US"});
}

// head, blanks, tail: exactly size bytes.
std::string Padded(const std::string& head, const std::string& tail, size_t size) {
    // Requires size to be at least head.size() + tail.size().
    return head + std::string(size - head.size() - tail.size(), ' ') + tail;
}

// A file of exactly kMediaTextLimit bytes is read. One byte more is not read at all: the defaults
// come back, and stderr gets a "larger than" line naming the file. UPSIZE.INI is padded in front
// so that its number stays on the last line.
TEST_F(DiscInfoTest, MediaFilesPastTheirLimitAreNotReadAtAll) {
    WriteMachine(Drive('E', "removable") + Drive('X', "ramdisk"));
    Put('E', "PRELOAD/MARK.MD5");
    const std::string list = "The installed languages are:\r\n  fr-FR\r\n";
    const std::string discs = "NumberOfDiscs=3\r\n";
    const std::string number = "\r\n64000\r\n";
    const struct {
        size_t size;
        Codes languages;
        int numberOfDiscs;
        int number;
    } cases[] = {
        {kMediaTextLimit, {"FR", "US"}, 3, 64000},
        {kMediaTextLimit + 1, {"US"}, 0, 58000},  // as if unreadable: the defaults
    };
    for (const auto& c : cases) {
        // Each size needs fresh caches, since the language list and disc count are kept per
        // process.
        OrlaDiscInfo::Reset(OrlaProgram::Restore, "X:\\Kit");
        Put('E', "PRELOAD/Lang.List", Padded(list, "", c.size));
        Put('E', "PRELOAD/SSRD.dat", Padded(discs, "", c.size));
        Put('X', "KOLA-TOOL/UPSIZE.INI", Padded("", number, c.size));
        testing::internal::CaptureStderr();
        OrlaDiscInfo disc;
        Codes languages;
        disc.GetLanguageList(languages);
        EXPECT_EQ(languages, c.languages) << c.size;
        EXPECT_EQ(disc.GetNumberOfDiscs(), c.numberOfDiscs) << c.size;
        EXPECT_EQ(OrlaDiscInfo::ReadNumberFile("X:\\KOLA-TOOL\\UPSIZE.INI"), c.number) << c.size;
        const std::string logged = testing::internal::GetCapturedStderr();
        const bool tooLarge = c.size > kMediaTextLimit;
        for (const char* path :
             {"E:\\PRELOAD\\Lang.List", "E:\\PRELOAD\\SSRD.dat", "X:\\KOLA-TOOL\\UPSIZE.INI"})
            EXPECT_EQ(logged.find(std::string(path) + " is larger than 1048576 bytes") != std::string::npos,
                      tooLarge)
                << logged;
    }
    // An oversized SSRD.dat gives 0 without the prompt that an unparseable one produces.
    EXPECT_TRUE(prompts_->Texts().empty());  // an unreadable disc description is quiet
}

class CreatorDiscInfoTest : public DiscInfoTest {
  protected:
    void SetUp() override {
        DiscInfoTest::SetUp();
        // The base SetUp has reset for the restore program. This second reset switches the caches
        // to the creator.
        OrlaDiscInfo::Reset(OrlaProgram::Creator, "X:\\Kit");
    }
};

TEST_F(CreatorDiscInfoTest, DiscSourceKind) {
    const struct {
        const char* name;
        std::vector<std::pair<char, const char*>> files;  // on the optical drives F: and G:, and fixed C:
        int kind;
    } cases[] = {
        {"nothing", {}, 2},
        {"service file", {{'G', "SERVICE"}}, 3},
        {"folder wins on one drive", {{'F', "SERVICE"}, {'F', "ORLA/x"}}, 2},
        {"lower letter decides", {{'F', "SERVICE"}, {'G', "ORLA/x"}}, 3},
        {"fixed drives do not count", {{'C', "SERVICE"}}, 2},
        {"a name with an extension is no service file", {{'F', "SERVICE.TXT"}}, 2},
    };
    for (const auto& c : cases) {
        // Clears every drive folder so that files from the previous case are gone.
        std::filesystem::remove_all(dir_ / "drives");
        WriteMachine(Drive('C', "fixed") + Drive('F', "cdrom") + Drive('G', "cdrom"));
        for (const auto& [letter, file] : c.files) Put(letter, file);
        EXPECT_EQ(OrlaDiscInfo().GetDiscSourceKind(), c.kind) << c.name;
    }
}

TEST_F(CreatorDiscInfoTest, SourceRootPerKind) {
    WriteMachine(Drive('C', "fixed") + Drive('D', "fixed") + Drive('E', "removable") + Drive('F', "cdrom") +
                 Drive('G', "cdrom"));
    Put('C', "Windows/x");
    Put('D', "Preload/Base.wim");
    Put('E', "ORLA/x");
    Put('E', "SERVICE");
    Put('G', "ORLA/x");
    OrlaDiscInfo disc;
    // Kind 1 finds the fixed drive with Preload/Base.wim, and C: with only Windows is skipped.
    // Kind 2 finds the optical drive with ORLA, passing the removable E:. Kind 3 finds the
    // removable E: with SERVICE. Kind 4 gives an empty root.
    EXPECT_EQ(disc.FindSourceRoot(1), "D:");
    EXPECT_EQ(disc.FindSourceRoot(2), "G:");
    EXPECT_EQ(disc.FindSourceRoot(3), "E:");
    EXPECT_EQ(disc.FindSourceRoot(4), "");
}

TEST_F(CreatorDiscInfoTest, ToolsRootOnARecoveryToolPartitionWhateverTheLabelsCase) {
    WriteMachine(Drive('C', "fixed", "label = OS\n") + Drive('D', "fixed", "label = Recovery_Data\n") +
                 Drive('E', "fixed", "label = RECOVERY_TOOL\n") +
                 Drive('F', "fixed", "label = recovery_tool\n"));
    Put('C', "SOURCES/boot.wim");
    Put('D', "Preload/Base.wim");
    Put('D', "SOURCES/boot.wim");
    Put('E', "SOURCES/other.wim");
    Put('F', "sources/BOOT.WIM");
    // Only F: has both a RECOVERY_TOOL label, matched in any case, and SOURCES/boot.wim, matched
    // in any case. E: has the label but another file, C: and D: have the file under other labels,
    // and F: wins over the source D:.
    EXPECT_EQ(OrlaDiscInfo().FindToolsRoot(1), "F:");
}

TEST_F(CreatorDiscInfoTest, ToolsRootIsTheSourceUnlessItIsLabelledRecoveryData) {
    WriteMachine(Drive('D', "fixed", "label = PRELOAD\n") + Drive('F', "cdrom"));
    Put('D', "Preload/Base.wim");
    Put('F', "ORLA/x");
    OrlaDiscInfo disc;
    EXPECT_EQ(disc.FindToolsRoot(1), "D:");
    // The other kinds leave the tools root as it was.
    EXPECT_EQ(disc.FindSourceRoot(2), "F:");
    // Only kind 1 sets the tools root. The value found there is returned again for kind 2.
    EXPECT_EQ(disc.FindToolsRoot(2), "D:");
}

TEST_F(CreatorDiscInfoTest, ARecoveryDataPartitionWithoutToolsKeepsTheToolsRoot) {
    WriteMachine(Drive('D', "fixed", "label = RECOVERY_DATA\n"));
    Put('D', "Preload/Base.wim");
    // A source labelled RECOVERY_DATA is not taken as the tools root, and with no tools partition
    // the root stays empty.
    EXPECT_EQ(OrlaDiscInfo().FindToolsRoot(1), "");
}

struct HookCall {
    std::string defaultLanguage;
    Codes languages;
};

class CreatorConstructionTest : public CreatorDiscInfoTest {
  protected:
    void SetUp() override {
        CreatorDiscInfoTest::SetUp();
        // The hook records what it was given, then replaces the default with FR and the list with
        // FR and IT. The tests below check both the call and its effect.
        OrlaDiscInfo::SetLanguageOverrideHook([this](std::string& defaultLanguage, Codes& languages) {
            calls_.push_back({defaultLanguage, languages});
            defaultLanguage = "FR";
            languages = {"FR", "IT"};
        });
    }

    void Machine(bool disc, bool marker) {
        std::filesystem::remove_all(dir_ / "drives");
        WriteMachine(Drive('F', "cdrom") + Drive('X', "ramdisk"));
        if (disc) {
            Put('F', "PRELOAD/SSRD.DAT");
            Put('F', "PRELOAD/Lang.List", "The installed languages are:\r\n  de-DE\r\n  en-US\r\n");
        }
        // X:\Kit is the program folder from the reset, and the marker file is placed beside this
        // file.
        Put('X', "Kit/Mediant.exe");
        if (marker) Put('X', "Kit/UserDefineLang.lalala");
    }

    std::vector<HookCall> calls_;
};

TEST_F(CreatorConstructionTest, TheMarkerBesideTheProgramLetsTheHookChooseTheLanguages) {
    Machine(true, true);
    OrlaDiscInfo disc;
    // The hook runs once, during construction, with the list parsed from Lang.List and an empty
    // default.
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].languages, (Codes{"GR", "US"}));
    EXPECT_EQ(calls_[0].defaultLanguage, "");
    Codes list;
    disc.GetLanguageList(list);
    EXPECT_EQ(list, (Codes{"FR", "IT"}));
    EXPECT_EQ(disc.GetDefaultLanguage(), "FR");
}

TEST_F(CreatorConstructionTest, NoHookCallWithoutMarkerOrDisc) {
    for (auto [disc, marker] : {std::pair{true, false}, std::pair{false, true}}) {
        OrlaDiscInfo::Reset(OrlaProgram::Creator, "X:\\Kit");
        // The caches are reset and the hook is set again for each pair, so every pair starts from
        // a fresh construction.
        OrlaDiscInfo::SetLanguageOverrideHook([this](std::string& d, Codes& l) { calls_.push_back({d, l}); });
        Machine(disc, marker);
        OrlaDiscInfo info;
        EXPECT_TRUE(calls_.empty()) << disc << marker;
        // Without the hook, the default stays US.
        EXPECT_EQ(info.GetDefaultLanguage(), "US");
    }
}

TEST_F(CreatorConstructionTest, TheRestoreProgramsConstructionDoesNothing) {
    OrlaDiscInfo::Reset(OrlaProgram::Restore, "X:\\Kit");
    OrlaDiscInfo::SetLanguageOverrideHook([this](std::string& d, Codes& l) { calls_.push_back({d, l}); });
    Machine(true, true);
    OrlaDiscInfo disc;
    // The restore program never calls the hook, even with both the disc and the marker present.
    EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace orla::test
