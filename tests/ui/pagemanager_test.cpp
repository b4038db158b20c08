// The page tables: trace lines, text page compositions, the progress page's start and estimate.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/OrlaPageManager.h"
#include "wizardlib/ui/OrlaProgressDlg.h"

using namespace orla::ui;

namespace {

// Checks OrlaPageManager's tables for each program: which page ids it knows, their trace lines,
// that built pages start hidden, how text pages fill their title, body and footer, that a page
// added later is built with its trace, and how the progress page starts and estimates time left.
// The fixture gives the US language items 1 to 110 with texts "t1" to "t110", so a composed string
// shows which items were used and what separates them. Manager builds a fresh manager over those
// texts with null in the other environment slots, so no case sees pages added in another.
class PageManagerTest : public ::testing::Test {
  protected:
    PageManagerTest() {
        std::map<int, std::string> items;
        // Item i reads "t" followed by i, for example item 32 is "t32", with no "00" placeholder
        // in any item.
        for (int item = 1; item <= 110; ++item) items[item] = "t" + std::to_string(item);
        machine.Language("US", items);
        texts = machine.Texts({"US"}, "US");
    }
    OrlaPageManager Manager(OrlaProgram program) {
        return OrlaPageManager(PageEnvironment{texts.get(), nullptr, program, {"US"}, nullptr}, nullptr);
    }

    orla::test::LanguageMachine machine;
    // Kept for the whole test so any pauses a built page takes go through it; the progress tests
    // read its recorded pauses.
    orla::test::InstantSleep sleep;
    std::unique_ptr<OrlaResStrManager> texts;
};

// Reads a control by id through ControlText and converts it to std::string for comparison with the
// case strings.
std::string Text(const OrlaContentDialog& page, int id) {
    return ControlText(page.Control(id)).toStdString();
}

}  // namespace

TEST_F(PageManagerTest, EachProgramsTableHasItsTraceLines) {
    struct Case {
        OrlaProgram program;
        int page;
        const char* trace;  // null: no trace line
    } cases[] = {
        {OrlaProgram::Restore, 5000, "Create language selection page."},
        {OrlaProgram::Restore, 5001, "Create welcome page."},
        {OrlaProgram::Restore, 5002, "Create confirm page."},
        {OrlaProgram::Restore, 5003, "Create contact page."},
        {OrlaProgram::Restore, 5006, "Create progress page."},
        {OrlaProgram::Restore, 5008, "Create complete page."},
        {OrlaProgram::Creator, 5000, "Create language selection page."},
        {OrlaProgram::Creator, 5011, "Create progress page."},
        {OrlaProgram::Creator, 5014, nullptr},
    };
    // A null trace in the table means TraceLine must yield nullopt, as for the Creator's 5014, not
    // an empty string.
    for (const Case& c : cases) {
        OrlaPageManager manager = Manager(c.program);
        EXPECT_TRUE(manager.Knows(c.page)) << c.page;
        EXPECT_EQ(manager.TraceLine(c.page), c.trace ? std::optional<std::string>(c.trace) : std::nullopt)
            << c.page;
        // The last two arguments are the starting step and percent, as the progress page test
        // below shows; step 1 at 0 percent here.
        auto page = manager.Build(c.page, 1, 0);
        ASSERT_NE(page, nullptr) << c.page;
        // Pages come back hidden; showing them is left to the caller.
        EXPECT_FALSE(page->isVisible()) << c.page << " is built visible";
    }
    // The tables differ: the Creator has no 5008 and Restore has no 5014.
    EXPECT_FALSE(Manager(OrlaProgram::Creator).Knows(5008));
    EXPECT_FALSE(Manager(OrlaProgram::Restore).Knows(5014));
}

TEST_F(PageManagerTest, TextPagesComposeTheirItems) {
    struct Case {
        OrlaProgram program;
        int page;
        std::string title, body, footer;
    } cases[] = {
        {OrlaProgram::Restore, 5001, "t11", "t12\n\nt13\n\nt14\nt15\n\nt16\nt17\n\n", "t20"},
        {OrlaProgram::Restore, 5003, "t68", "t69\n\nt70", ""},
        {OrlaProgram::Restore, 5008, "t38", "t39\n\nt40\n\nt41\n\nt42\n\nt23\n\n", "t43"},
        {OrlaProgram::Creator, 5014, "t93", "t94\n\nt95\n", "t96"},
    };
    // In the cases, body items are joined by blank lines except where single newlines are
    // expected, as between t14 and t15; 5008 takes item 23 after item 42, and 5003 has no footer,
    // so its footer control reads empty.
    for (const Case& c : cases) {
        auto page = Manager(c.program).Build(c.page, 1, 0);
        EXPECT_EQ(Text(*page, 1028), c.title) << c.page;
        EXPECT_EQ(Text(*page, 1026), c.body) << c.page;
        EXPECT_EQ(Text(*page, 1027), c.footer) << c.page;
    }
}

TEST_F(PageManagerTest, ACreatorPageAddedLaterIsBuiltWithItsTrace) {
    OrlaPageManager manager = Manager(OrlaProgram::Creator);
    // The factory receives the environment and parent and must call Create on the page before
    // returning it.
    manager.AddPage(5003, "Create welcome menu page.",
                    [](const PageEnvironment& environment, QWidget* parent) {
                        auto page = std::make_unique<OrlaContentDialog>(1066, 183, environment, parent);
                        page->Create();
                        return page;
                    });
    EXPECT_EQ(manager.TraceLine(5003), "Create welcome menu page.");
    // Template 183 is what the added factory passed, so Build used that factory rather than a
    // table entry.
    EXPECT_EQ(manager.Build(5003, 1, 0)->TemplateId(), 183);
}

TEST_F(PageManagerTest, TheProgressPageStartsAtItsStepWithThePercentAndNoTimeLine) {
    // Built at step 2 with 40 percent.
    auto built = Manager(OrlaProgram::Restore).Build(5006, 2, 40);
    auto* page = static_cast<OrlaProgressDlg*>(built.get());
    EXPECT_EQ(page->GetCurrentStep(), 2);
    // Anything the page queued while being built has run before the checks below.
    orla::test::ProcessPostedEvents();
    // Item 32 has no "00" for the percent to replace, so the line reads as the bare item.
    EXPECT_EQ(Text(*page, 1033), "t32") << "item 32 has no 00 here";
    EXPECT_FALSE(page->Control(1037)->isVisibleTo(page));
    EXPECT_EQ(page->Control(1032)->font().weight(), QFont::Bold);
}

TEST_F(PageManagerTest, TheEstimateIsElapsedOverPercentTimesHundredLessElapsed) {
    struct Case {
        double elapsed;
        int percent;
        long seconds;
    } cases[] = {{60, 40, 90}, {10, 3, 323}, {30, 100, 0}, {100, 0, 0}, {0, 50, 0}, {120, 200, -60}};
    for (const Case& c : cases) EXPECT_EQ(ProgressEstimate(c.elapsed, c.percent), c.seconds) << c.elapsed;
}
