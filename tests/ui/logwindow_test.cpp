// The log window's lines and layout, and the mode label's look.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

#include "UiTestSupport.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/OrlaLogDlg.h"
#include "wizardlib/ui/OrlaModeDlg.h"

using namespace orla::ui;
using orla::Message;

// Checks how OrlaLogDlg takes MSG_LOG_WINDOW_TEXT messages, either handled directly or posted
// through its Target. It also checks how the text view (control 1037) and the hide button (control
// 1038) are sized after a resize, that no undo history is kept, and that OrlaModeDlg draws its
// label on top of other windows. InstantSleep records the pause each appended text takes, so
// pauses are checked without real waiting.
TEST(LogWindow, EveryTextEndsOnItsOwnLineWithoutASecondBreak) {
    orla::test::InstantSleep sleep;
    OrlaLogDlg log;
    struct Case {
        std::string text, after;
    } cases[] = {{"short", "short\n"},
                 {"ends in a break\n", "short\nends in a break\n"},
                 {"two\nlines", "short\nends in a break\ntwo\nlines\n"},
                 {"", "short\nends in a break\ntwo\nlines\n\n"}};
    // All cases append to the same log, so after is cumulative. A text gains one break unless it
    // already ends in one, a break inside a text is kept, and an empty text still adds an empty
    // line.
    for (const Case& c : cases) {
        log.HandleMessage(Message{MSG_LOG_WINDOW_TEXT, 0, 0, c.text});
        EXPECT_EQ(log.GetLogText(), c.after) << c.text;
    }
    // Four texts were appended, and each one pauses 20 ms.
    EXPECT_EQ(sleep.pauses, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(20)));
}

TEST(LogWindow, PostedTextsArriveInOrderAndTheLastLineIsInView) {
    orla::test::InstantSleep sleep;
    OrlaLogDlg log;
    log.resize(300, 200);
    log.show();
    // Two hundred lines overflow a 300 by 200 window, so the scroll bar has a range. Once the
    // posted messages are processed, it must sit at its end.
    for (int i = 0; i < 200; ++i)
        log.Target().Post(Message{MSG_LOG_WINDOW_TEXT, 0, 0, "line " + std::to_string(i)});
    orla::test::ProcessPostedEvents();
    EXPECT_TRUE(log.GetLogText().ends_with("line 198\nline 199\n"));
    auto* view = static_cast<QPlainTextEdit*>(FindControl(&log, 1037));
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

TEST(LogWindow, AfterAResizeTheTextIsTenPixelsNarrowerAndHideStaysThirtyHigh) {
    OrlaLogDlg log;
    log.show();
    log.resize(400, 300);
    const QWidget* view = FindControl(&log, 1037);
    auto* hide = static_cast<QPushButton*>(FindControl(&log, 1038));
    // bx is the frame's left border width, taken from where the client area starts inside the
    // frame. The view must be 10 pixels narrower than the client width and 60 shorter than the
    // frame height.
    const int bx = log.geometry().x() - log.frameGeometry().x();
    EXPECT_EQ(view->width(), log.frameGeometry().width() - 2 * bx - 10);
    EXPECT_EQ(view->height(), log.frameGeometry().height() - 60);
    EXPECT_EQ(hide->height(), 30);
    EXPECT_EQ(hide->width(), view->width());
    hide->click();
    EXPECT_FALSE(log.isVisible());
}

TEST(LogWindow, KeepsNoUndoHistory) {
    orla::test::InstantSleep sleep;
    OrlaLogDlg log;
    log.HandleMessage(Message{MSG_LOG_WINDOW_TEXT, 0, 0, "one line"});
    const auto* view = static_cast<QPlainTextEdit*>(FindControl(&log, 1037));
    EXPECT_FALSE(view->document()->isUndoAvailable());
}

TEST(ModeLabel, WhiteTextOnBlackAboveEverything) {
    OrlaModeDlg label;
    label.SetModeText("Factory Mode");
    EXPECT_EQ(label.ModeText(), "Factory Mode");
    EXPECT_TRUE(label.windowFlags() & Qt::WindowStaysOnTopHint);
    label.resize(120, 22);
    const QImage image = label.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));
    bool white = false;
    // Any pixel with lightness above 200 counts as drawn text, since anti-aliased glyphs may hold
    // no exactly white pixel.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) white = white || image.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(white) << "no white text drawn";
}
