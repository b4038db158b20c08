// The pages: confirm choice, warning buttons, Enter swallowed, mirroring, the language page.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "UiTestSupport.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/OrlaBlankDlg.h"
#include "wizardlib/ui/OrlaConfirmDlg.h"
#include "wizardlib/ui/OrlaLangDlg.h"
#include "wizardlib/ui/OrlaWarningDlg.h"

using namespace orla::ui;
using orla::MessageRecorder;
using orla::test::LanguageMachine;

namespace {

// Checks single wizard pages built from a PageEnvironment: the confirm page's choice and the
// message it posts, the warning page's buttons and keys under each power state, right-to-left
// mirroring, and the language page's buttons, marked language and the message it sends its parent.
// The fixture loads three languages: US with every text used, GR with a few, and AR with Arabic
// script. A MessageRecorder serves as the parent, so the messages a page posts can be read back in
// order. Environment rebuilds the text source from the given language list and current language on
// each call, which lets one test build pages in different languages.
class PagesTest : public ::testing::Test {
  protected:
    PagesTest() {
        machine.Language("US", {{6, "Choose a language"},
                                {7, "English"},
                                {8, "Welcome"},
                                {9, "Press Next."},
                                {10, "US footer"},
                                {21, "Confirm"},
                                {26, "Yes"},
                                {27, "No"},
                                {66, "On battery."},
                                {67, "Plug in."}});
        machine.Language("GR",
                         {{7, "Deutsch"}, {8, "Willkommen"}, {9, "Weiter."}, {6, "Sprache"}, {10, "Fuss"}});
        machine.Language("AR",
                         {{7, "\u0639\u0631\u0628\u064a"}, {6, "AR title"}, {8, "AR body"}, {10, "AR"}});
    }

    PageEnvironment Environment(OrlaProgram program, const std::vector<std::string>& languages,
                                const std::string& current) {
        texts = machine.Texts(languages, current);
        return {texts.get(), nullptr, program, languages, &parent};
    }

    // Only the ids of the recorded messages, in posting order.
    std::vector<unsigned> PostedIds() const {
        std::vector<unsigned> ids;
        for (const orla::Message& message : parent.Messages()) ids.push_back(message.id);
        return ids;
    }

    LanguageMachine machine;
    std::unique_ptr<OrlaResStrManager> texts;
    MessageRecorder parent;
};

}  // namespace

TEST_F(PagesTest, ConfirmChoiceHoldsItsStartValueUntilAnAnswerIsClicked) {
    struct Case {
        OrlaProgram program;
        int start;
    } cases[] = {{OrlaProgram::Restore, -1}, {OrlaProgram::Creator, 1}};
    for (const Case& c : cases) {
        // The recorder is shared by both cases, so it is emptied before each one.
        parent.Clear();
        OrlaConfirmDlg page(Environment(c.program, {"US"}, "US"), nullptr);
        page.Create();
        EXPECT_EQ(page.GetChoice(), c.start);
        EXPECT_FALSE(static_cast<QRadioButton*>(page.Control(1015))->isChecked());
        EXPECT_FALSE(static_cast<QRadioButton*>(page.Control(1016))->isChecked());
        // Create posts nothing; only a click does.
        EXPECT_TRUE(parent.Messages().empty());
        EXPECT_EQ(ControlText(page.Control(1016)), "No");

        // Clicking 1016, the "No" answer, sets the choice to 2 and posts exactly one
        // MSG_CONFIRM_CHOICE; clicking 1015 afterwards sets it to 1.
        static_cast<QRadioButton*>(page.Control(1016))->click();
        EXPECT_EQ(page.GetChoice(), 2);
        EXPECT_EQ(PostedIds(), std::vector<unsigned>{MSG_CONFIRM_CHOICE});
        static_cast<QRadioButton*>(page.Control(1015))->click();
        EXPECT_EQ(page.GetChoice(), 1);
    }
}

TEST_F(PagesTest, EnterNeitherPressesADefaultButtonNorEndsTheWarning) {
    OrlaWarningDlg warning(Environment(OrlaProgram::Restore, {"US"}, "US"), nullptr);
    warning.Create();
    warning.SetPowerState(OrlaWarningDlg::kOnMains);
    warning.show();
    // Return is sent to button 1 and Enter to the dialog itself; the dialog stays visible, so
    // neither key reaches a default button or QDialog's accept.
    QTest::keyClick(warning.Control(1), Qt::Key_Return);
    QTest::keyClick(&warning, Qt::Key_Enter);
    EXPECT_TRUE(warning.isVisible());
    // The warning body joins items 66 and 67 with a blank line and ends with one newline.
    EXPECT_EQ(ControlText(warning.Control(1037)), "On battery.\n\nPlug in.\n");
}

TEST_F(PagesTest, WarningOkEndsItOnlyOnMainsPowerAndEscapeAlways) {
    // Only state 3000 lets OK accept the dialog; for the other states the dialog stays open with
    // result 0, since it never finished.
    for (int state : {3001, 3002, 3000}) {
        OrlaWarningDlg warning(Environment(OrlaProgram::Restore, {"US"}, "US"), nullptr);
        warning.Create();
        warning.SetPowerState(state);
        warning.show();
        QTest::mouseClick(warning.Control(1), Qt::LeftButton);
        EXPECT_EQ(warning.isVisible(), state != 3000) << state;
        EXPECT_EQ(warning.result(), state == 3000 ? QDialog::Accepted : 0) << state;
    }
    // Escape rejects the dialog in every state tried.
    for (int state : {3001, 3000}) {
        OrlaWarningDlg warning(Environment(OrlaProgram::Restore, {"US"}, "US"), nullptr);
        warning.Create();
        warning.SetPowerState(state);
        warning.show();
        QTest::keyClick(&warning, Qt::Key_Escape);
        EXPECT_FALSE(warning.isVisible()) << state;
        EXPECT_EQ(warning.result(), QDialog::Rejected);
    }
}

// Both pages use the same language list; only the current language differs, AR for the mirrored
// one.
TEST_F(PagesTest, ARightToLeftPageIsMirroredAndALaterLeftToRightPageIsNot) {
    OrlaBlankDlg plain(Environment(OrlaProgram::Restore, {"US", "AR"}, "US"), nullptr);
    plain.Create();
    OrlaBlankDlg mirrored(Environment(OrlaProgram::Restore, {"US", "AR"}, "AR"), nullptr);
    mirrored.Create();
    for (int id : {1028, 1026, 1027}) {
        const QRect left = plain.Control(id)->geometry();
        const QRect right = mirrored.Control(id)->geometry();
        // Mirroring reflects x across the page width: on a page 400 wide, a control at x 2 with
        // width 390 moves to x 8, while y and size stay the same.
        EXPECT_EQ(right.x(), plain.width() - left.x() - left.width()) << id;
        EXPECT_EQ(right.y(), left.y());
        EXPECT_EQ(right.size(), left.size());
        EXPECT_EQ(mirrored.Control(id)->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(plain.Control(id)->layoutDirection(), Qt::LeftToRight);
    }
    // A US page built after the AR one keeps the unmirrored geometry, so right-to-left placement
    // does not carry over from one page to the next.
    OrlaBlankDlg after(Environment(OrlaProgram::Restore, {"US", "AR"}, "US"), nullptr);
    after.Create();
    EXPECT_EQ(after.Control(1028)->geometry(), plain.Control(1028)->geometry());
}

TEST_F(PagesTest, LanguagePageMarksTheCurrentLanguageAndTellsTheMainWindowOnce) {
    OrlaLangDlg page(Environment(OrlaProgram::Restore, {"US", "GR"}, "GR"), nullptr);
    page.Create();
    // With two languages only buttons 1024 and 1025 show, in list order: English, then Deutsch.
    EXPECT_TRUE(page.Control(1024)->isVisibleTo(&page));
    EXPECT_TRUE(page.Control(1025)->isVisibleTo(&page));
    for (int id : {1020, 1021, 1022}) EXPECT_FALSE(page.Control(id)->isVisibleTo(&page)) << id;
    EXPECT_EQ(ControlText(page.Control(1024)), "English");
    EXPECT_EQ(ControlText(page.Control(1025)), "Deutsch");
    EXPECT_TRUE(static_cast<QRadioButton*>(page.Control(1025))->isChecked());
    // The body joins GR's items 8 and 9 with a blank line, and the title is GR's item 6.
    EXPECT_EQ(ControlText(page.Control(1023)), "Willkommen\n\nWeiter.");
    EXPECT_EQ(ControlText(page.Control(1019)), "Sprache");
    const auto posted = parent.Messages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, MSG_LANGUAGE_CHOICE);
    // Create alone posts one MSG_LANGUAGE_CHOICE, whose wParam 1 matches GR's position in the
    // list, where US is 0.
    EXPECT_EQ(posted[0].wParam, 1);
    EXPECT_EQ(page.GetSelectedLanguage(), "GR");
}

TEST_F(PagesTest, LanguagePageOffersFiveAndMarksNoneWhenTheCurrentOneIsSixth) {
    // JP is sixth, position 5, beyond the five buttons.
    OrlaLangDlg page(Environment(OrlaProgram::Restore, {"US", "GR", "AR", "FR", "IT", "JP", "KR"}, "JP"),
                     nullptr);
    page.Create();
    // All five buttons show and none is checked, because the current language has no button.
    for (int id : OrlaLangDlg::kButtons) {
        EXPECT_TRUE(page.Control(id)->isVisibleTo(&page)) << id;
        EXPECT_FALSE(static_cast<QRadioButton*>(page.Control(id))->isChecked()) << id;
    }
    EXPECT_TRUE(parent.Messages().empty());
    // No language is marked, so no message is posted and the body stays empty.
    EXPECT_EQ(ControlText(page.Control(1023)), "");
}

TEST_F(PagesTest, ClickingARightToLeftLanguageTurnsItsTextsButNotTheButtons) {
    OrlaLangDlg page(Environment(OrlaProgram::Restore, {"US", "AR"}, "US"), nullptr);
    page.Create();
    const QRect radio = page.Control(1025)->geometry();
    // Clicking the second button selects AR, position 1, which is also the wParam checked below.
    static_cast<QRadioButton*>(page.Control(1025))->click();
    // Title 1019, body 1023 and control 1029 turn right-to-left, while the clicked radio button
    // keeps its geometry and left-to-right direction.
    for (int id : {1019, 1023, 1029}) EXPECT_EQ(page.Control(id)->layoutDirection(), Qt::RightToLeft) << id;
    EXPECT_EQ(page.Control(1025)->geometry(), radio);
    EXPECT_EQ(page.Control(1025)->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(ControlText(page.Control(1019)), "AR title");
    EXPECT_EQ(parent.Messages().back().wParam, 1);
    // Choosing English puts the body back to left-to-right.
    static_cast<QRadioButton*>(page.Control(1024))->click();
    EXPECT_EQ(page.Control(1023)->layoutDirection(), Qt::LeftToRight);
}
