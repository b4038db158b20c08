// The owner-drawn button and bar, read back from rendered images at the places their drawing fixes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "wizardlib/ui/JButton.h"
#include "wizardlib/ui/JProgressCtrl.h"
#include "wizardlib/ui/SigmaBlend.h"

using namespace orla::ui;

namespace {

// Checks JButton's colour choice both as a plain table and as rendered pixels, JProgressCtrl's
// done width both from FillWidth and from the drawn bar in either layout direction, and the
// SigmaBlendFactor curve at fixed points. Render grabs a widget into an RGB32 image so every test
// reads pixels the same way. Where the drawing blends, colours are judged by channel differences
// and thresholds rather than exact values.
QImage Render(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST(JButtonTest, ColourTableTestsDisabledThenPressedThenHover) {
    // Priority runs disabled, then pressed, then hover. A disabled button keeps its disabled
    // colours even when pressed and hovered, and a pressed one shows the pressed fill with or
    // without hover. Only the enabled idle case has a different border.
    struct Case {
        bool enabled, pressed, hover;
        QRgb border, fill;
    } cases[] = {
        {false, true, true, 0xFFA9A9A9, 0xFFD3D3D3}, {false, false, false, 0xFFA9A9A9, 0xFFD3D3D3},
        {true, true, true, 0xFFA9A9A9, 0xFFFFA500},  {true, true, false, 0xFFA9A9A9, 0xFFFFA500},
        {true, false, true, 0xFFA9A9A9, 0xFFE0FFFF}, {true, false, false, 0xFF87CEEB, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        const JButtonColours colours = JButtonColoursFor(c.enabled, c.pressed, c.hover);
        // The streamed flags name the failing case as three digits, for example 101 for enabled,
        // not pressed, hovered.
        EXPECT_EQ(colours.border, c.border) << c.enabled << c.pressed << c.hover;
        EXPECT_EQ(colours.fill, c.fill) << c.enabled << c.pressed << c.hover;
    }
}

TEST(JButtonTest, RenderedColoursFollowTheMouseAndTheEnabledState) {
    enum class Step { None, Hover, HoverThenPress, PressThenDisable, HoverThenDisable };
    struct Case {
        Step step;
        QRgb border;
        const char* interior;  // what the middle of the face looks like
    } cases[] = {
        {Step::None, 0xFF87CEEB, "white"},
        {Step::Hover, 0xFFA9A9A9, "cyan"},
        {Step::HoverThenPress, 0xFFA9A9A9, "orange"},
        {Step::PressThenDisable, 0xFFA9A9A9, "grey"},
        {Step::HoverThenDisable, 0xFFA9A9A9, "grey"},
    };
    for (const Case& c : cases) {
        // A fresh button per case keeps hover and press state from carrying over, although the
        // test pointer itself may still be where the last case left it.
        JButton button;
        button.resize(80, 24);
        button.show();
        const QPoint centre(40, 12);
        if (c.step == Step::Hover || c.step == Step::HoverThenPress || c.step == Step::HoverThenDisable) {
            // Two moves: the test's pointer may already stand at the centre from an earlier button.
            QTest::mouseMove(&button, QPoint(5, 5));
            QTest::mouseMove(&button, centre);
        }
        if (c.step == Step::HoverThenPress || c.step == Step::PressThenDisable)
            QTest::mousePress(&button, Qt::LeftButton, {}, centre);
        if (c.step == Step::PressThenDisable || c.step == Step::HoverThenDisable) button.setEnabled(false);

        const QImage image = Render(button);
        // Row 1 at mid width lies on the border. Column 4 at mid height lies inside the face,
        // clear of the border.
        EXPECT_EQ(image.pixel(40, 1), c.border) << c.interior;
        const QColor face = image.pixelColor(4, 12);
        const std::string interior = c.interior;
        // The face may be blended, so colours are classed by channel differences. Orange has far
        // more red than blue, cyan more blue than red, and white and grey have red close to blue
        // and differ only in brightness.
        if (interior == "orange") {
            EXPECT_GT(face.red() - face.blue(), 60) << face.name().toStdString();
        } else if (interior == "cyan") {
            EXPECT_GT(face.blue() - face.red(), 10) << face.name().toStdString();
        } else {
            EXPECT_LE(std::abs(face.red() - face.blue()), 4) << interior << face.name().toStdString();
            if (interior == "grey") {
                EXPECT_LT(face.red(), 235) << face.name().toStdString();
            } else {
                EXPECT_GT(face.red(), 200) << face.name().toStdString();
            }
        }
        // Releases the held button so the next case does not start with the left button down.
        if (c.step == Step::HoverThenPress) QTest::mouseRelease(&button, Qt::LeftButton, {}, centre);
    }
}

TEST(JProgressCtrlTest, TheDonePartEndsAtTheFillWidth) {
    struct Case {
        int position, fill;
    } cases[] = {{0, 0}, {50, 175}, {100, 349}};
    // Fill widths for a 350-wide bar are measured over w = 349. A position of 0 gives 0, 50 gives
    // 175 (174.5 rounded), and 100 gives the full 349.
    for (const Case& c : cases) {
        JProgressCtrl bar;
        bar.resize(350, 20);
        bar.setValue(c.position);
        const int w = bar.width() - 1;
        ASSERT_EQ(JProgressCtrl::FillWidth(w, c.position, 0, 100), c.fill);
        const QImage image = Render(bar);
        // Row 9 is near the middle of the 20-high bar, and x runs from 1 to w-1 to skip the outer
        // columns.
        const int y = 9;
        int lastBlue = -1, firstNeutral = -1;
        for (int x = 1; x < w; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts as done when its blue exceeds its red by more than 30. The scan keeps
            // the last such pixel and the first pixel that is not done.
            if (pixel.blue() - pixel.red() > 30)
                lastBlue = x;
            else if (firstNeutral < 0)
                firstNeutral = x;
        }
        if (c.position == 0) {
            // At 0, up to two pixels of blue are allowed at the left edge.
            EXPECT_LE(lastBlue, 2) << "more than a sliver at 0";
        } else {
            // Otherwise the done part must end exactly at fill - 1, for example x 174 at 50, with
            // the remaining part starting at x 175.
            EXPECT_EQ(lastBlue, c.fill - 1) << c.position;
        }
        if (c.position == 100) {
            EXPECT_EQ(firstNeutral, -1) << "a remaining part at 100";
        }
        if (c.position == 50) {
            EXPECT_EQ(firstNeutral, c.fill);
        }
    }
}

TEST(JProgressCtrlTest, RightToLeftLayoutFillsFromTheRight) {
    JProgressCtrl bar;
    bar.resize(350, 20);
    bar.setValue(25);
    bar.setLayoutDirection(Qt::RightToLeft);
    const QImage image = Render(bar);
    auto blue = [&](int x) {
        const QColor pixel = image.pixelColor(x, 9);
        return pixel.blue() - pixel.red() > 30;
    };
    // At 25 the fill is 87 pixels (349 × 0.25 = 87.25), drawn from the right: x 345 and x 263 are
    // done, while x 261 and x 5 are not.
    EXPECT_TRUE(blue(345));
    EXPECT_TRUE(blue(350 - 87));
    EXPECT_FALSE(blue(350 - 89));
    EXPECT_FALSE(blue(5));
}

TEST(SigmaBlendTest, TheBellRisesToTheFocusAndFallsAfterIt) {
    // With focus 1.0 and scale 1.0, the factor rises from 0 through 0.5 to 1. With focus 0.8 it
    // reaches 1 at 0.8 and falls back to 0 at 1.0. As the last case pins down, halfway up to a
    // focus of 0.8 gives 0.5 times the third argument 0.5, which is 0.25.
    EXPECT_DOUBLE_EQ(SigmaBlendFactor(0, 1.0, 1.0), 0);
    EXPECT_DOUBLE_EQ(SigmaBlendFactor(1, 1.0, 1.0), 1);
    EXPECT_NEAR(SigmaBlendFactor(0.5, 1.0, 1.0), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(SigmaBlendFactor(0.8, 0.8, 1.0), 1);
    EXPECT_NEAR(SigmaBlendFactor(1.0, 0.8, 1.0), 0, 1e-9);
    EXPECT_NEAR(SigmaBlendFactor(0.4, 0.8, 0.5), 0.25, 1e-9);
    // slow at both ends, steep in the middle: a bell's cumulative curve, not a straight line
    EXPECT_LT(SigmaBlendFactor(0.1, 1.0, 1.0), 0.05);
    EXPECT_GT(SigmaBlendFactor(0.9, 1.0, 1.0), 0.95);
}
