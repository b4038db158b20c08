// Build step: draws the wizards' pictures into one folder, named by resource number: the window artwork
// 171 to 174, the warning icon 141 and the progress page's done marks 184 and 185.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The window's see-through colour: the wizards make every pixel of exactly this colour transparent.
constexpr QRgb kColourKey = qRgb(0, 255, 0);

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCornerRadius = 18;
constexpr int kPanelWidth = 136;
const QRect kPageLeftToRight(150, 100, 468, 324);
const QRect kPageRightToLeft(16, 100, 468, 324);
constexpr int kButtonTop = 440;

struct Look {
    QColor panelTop;
    QColor panelBottom;
    QColor accent;
};

// The plain look is a calm blue; the brand look a deep plum with a warm gold accent.
const Look kPlain{QColor(0x1f, 0x5f, 0x8b), QColor(0x5f, 0xa8, 0xc8), QColor(0x8f, 0xd3, 0xe8)};
const Look kBrand{QColor(0x3d, 0x1e, 0x4f), QColor(0x8a, 0x4a, 0x7a), QColor(0xe8, 0xb0, 0x4a)};

QPainterPath WindowOutline() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kWidth, kHeight), kCornerRadius, kCornerRadius);
    return outline;
}

void DrawPanel(QPainter& painter, const Look& look, bool rightToLeft) {
    const QRect panel(rightToLeft ? kWidth - kPanelWidth : 0, 0, kPanelWidth, kHeight);
    painter.setClipRect(panel);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, look.panelTop);
    fill.setColorAt(1, look.panelBottom);
    painter.fillRect(panel, fill);

    // Three soft lines sweep across the lower panel in the accent colour.
    // Across the panel from the window's outer edge, so that the right-to-left panel is the mirror image.
    const auto across = [&](qreal fraction) {
        return rightToLeft ? panel.right() + 1 - fraction * kPanelWidth
                           : panel.left() + fraction * kPanelWidth;
    };
    const struct {
        qreal y;
        qreal width;
        int alpha;
    } waves[] = {{340, 6, 60}, {362, 2.5, 150}, {384, 1.5, 110}};
    painter.setBrush(Qt::NoBrush);
    for (const auto& wave : waves) {
        QPainterPath path;
        path.moveTo(across(-0.03), wave.y);
        path.cubicTo(across(0.35), wave.y - 36, across(0.65), wave.y + 36, across(1.03), wave.y - 8);
        QColor colour = look.accent;
        colour.setAlpha(wave.alpha);
        painter.setPen(QPen(colour, wave.width, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
    }

    // The product name reads left to right in both directions; only its place follows the panel.
    QFont name("Noto Sans");
    name.setPixelSize(40);
    name.setWeight(QFont::DemiBold);
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRect(panel.left(), 36, kPanelWidth, 52), Qt::AlignCenter, "Orla");
    QFont subtitle("Noto Sans");
    subtitle.setPixelSize(13);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    painter.setFont(subtitle);
    painter.setPen(look.accent.lighter(130));
    painter.drawText(QRect(panel.left(), 88, kPanelWidth, 20), Qt::AlignCenter, "RECOVERY");
    painter.setClipping(false);
}

void DrawWorkArea(QPainter& painter, const Look& look, bool rightToLeft) {
    const QRect area(rightToLeft ? 0 : kPanelWidth, 0, kWidth - kPanelWidth, kHeight);
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0, QColor(0xf4, 0xf7, 0xfa));
    fill.setColorAt(1, QColor(0xe6, 0xec, 0xf1));
    painter.fillRect(area, fill);

    // A thin accent rule under the header and one above the button row.
    const QRect page = rightToLeft ? kPageRightToLeft : kPageLeftToRight;
    painter.fillRect(QRect(page.left(), 84, page.width(), 2), look.accent);
    painter.fillRect(QRect(area.left(), kButtonTop - 10, area.width(), 1), QColor(0xc8, 0xd2, 0xdb));

    // The page sits on a white sheet with a faint shadow.
    for (int blur = 4; blur > 0; --blur)
        painter.fillRect(page.adjusted(-blur, -blur + 1, blur, blur + 1), QColor(0x20, 0x30, 0x40, 10));
    painter.fillRect(page, Qt::white);
}

QImage Artwork(const Look& look, bool rightToLeft) {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawWorkArea(painter, look, rightToLeft);
        DrawPanel(painter, look, rightToLeft);
        painter.setPen(QPen(look.panelTop.darker(130), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), kCornerRadius - 1, kCornerRadius - 1);
    }
    // Outside the rounded outline every pixel is the colour key, with a hard edge: a blend of key and
    // frame would not be see-through and would show as a green fringe.
    const QPainterPath outline = WindowOutline();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!outline.contains(QPointF(x + 0.5, y + 0.5))) image.setPixel(x, y, kColourKey);
    return image;
}

// A rounded amber triangle with an exclamation mark, on a transparent ground so that it suits the white
// pages and the grey warning box alike.
QImage WarningIcon() {
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(25, 5);
    triangle.lineTo(46, 43);
    triangle.lineTo(4, 43);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(0xc8, 0x7a, 0x00), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xf5, 0xb0, 0x1e));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2b, 0x2b, 0x2b));
    painter.drawRoundedRect(QRectF(22.5, 16, 5, 16), 2.5, 2.5);
    painter.drawEllipse(QPointF(25, 37.5), 3, 3);
    return image;
}

// A white tick in a green disc, on the progress page's white.
QImage DoneMark() {
    QImage image(24, 24, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x9d, 0x5b));
    painter.drawEllipse(QRectF(1, 1, 22, 22));
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder to write the pictures to>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "%s: cannot create the folder\n", argv[1]);
        return 1;
    }
    const QImage doneMark = DoneMark();
    const struct {
        int number;
        QImage image;
    } pictures[] = {
        {141, WarningIcon()},
        {171, Artwork(kBrand, false)},
        {172, Artwork(kBrand, true)},
        {173, Artwork(kPlain, false)},
        {174, Artwork(kPlain, true)},
        {184, doneMark},  // the media creator's done mark
        {185, doneMark},  // the restore program's done mark
    };
    bool ok = true;
    for (const auto& picture : pictures) {
        const QString path = folder.filePath(QString::number(picture.number) + ".png");
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
