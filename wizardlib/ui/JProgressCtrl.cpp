/*
 * Draws the progress bar by hand in three parts. The done part runs from the left edge to the fill
 * width and the remaining part from there to the right edge; each is filled solid and then
 * overlaid with a gradient. An eight-point frame is stroked around both and given a shine of its
 * own. paintEvent either paints straight onto the widget over a white ground or, when offscreen_
 * is set, into a transparent image that is then drawn, so the cut corners stay see-through.
 * FillWidth turns the value and range into pixels.
 */
#include "JProgressCtrl.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "SigmaBlend.h"

namespace orla::ui {

namespace {

constexpr QRgb kFrame = 0xFF808080;
constexpr QRgb kBar = 0xFF87CEFA;
constexpr QRgb kBackground = 0xFFFFFFFF;

// The path starts at the first point and closes back to it; the list must hold at least one point,
// because the first element is read unconditionally.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point) path.lineTo(*point);
    path.closeSubpath();
    return path;
}

}  // namespace

JProgressCtrl::JProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    // No percentage text is shown, and the range is 0 to 100 until a caller sets another.
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);  // a new bar stands at its lower end, not in Qt's reset state below it
}

int JProgressCtrl::FillWidth(int w, int position, int lower, int upper) {
    // An empty range gives no fill, which also avoids a division by zero.
    if (upper == lower) return 0;
    // For example, w 300 and position 29 in the range 0–100 give 300 × 29 ÷ 100 + 0.5 = 87.5,
    // which truncates to 87. The position is used as it is, not measured from lower.
    return static_cast<int>(static_cast<double>(w) * position / (upper - lower) + 0.5);
}

void JProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Right-to-left layout mirrors the whole drawing, so the bar fills from the right.
    if (layoutDirection() == Qt::RightToLeft) painter.setTransform(QTransform(-1, 0, 0, 1, width(), 0));
    if (!offscreen_) {
        painter.fillRect(rect(), Qt::white);
        PaintBar(painter);
        return;
    }
    // The image uses premultiplied ARGB and starts fully transparent, so whatever PaintBar leaves
    // untouched, such as the cut corners, shows the parent through.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter offscreen(&image);
    PaintBar(offscreen);
    // The image's painter has to finish before the image can be drawn onto the widget.
    offscreen.end();
    painter.drawImage(0, 0, image);
}

void JProgressCtrl::PaintBar(QPainter& painter) const {
    // These are one less than the widget size, so the right and bottom edges at w and h still fall
    // inside the widget.
    const int w = width() - 1;
    const int h = height() - 1;
    const QRectF gradientRect(0, 0, w - 1, h - 1);
    const int f = FillWidth(w, value(), minimum(), maximum());

    // The done and remaining parts share the edge at x = f, so together they cover the bar without
    // a gap.
    const QPainterPath done =
        Polygon({{2, 1}, {qreal(f), 1}, {qreal(f), qreal(h)}, {2, qreal(h)}, {1, qreal(h - 2)}, {1, 2}});
    painter.fillPath(done, QColor::fromRgba(kBar));
    painter.fillPath(done, SigmaGradient(gradientRect, 0x60FFFFFF, 0x8094C0F8, 0, 0.8, 1.0));

    const QPainterPath remaining = Polygon({{qreal(f), 1},
                                            {qreal(w - 1), 1},
                                            {qreal(w), 2},
                                            {qreal(w), qreal(h - 1)},
                                            {qreal(w - 2), qreal(h)},
                                            {qreal(f), qreal(h - 1)}});
    painter.fillPath(remaining, QColor::fromRgba(kBackground));
    painter.fillPath(remaining, SigmaGradient(gradientRect, 0xC0808080, 0xC0FFFFFF, 0, 0.8, 1.0));

    const QPainterPath frame = Polygon({{2, 0},
                                        {qreal(w - 2), 0},
                                        {qreal(w), 2},
                                        {qreal(w), qreal(h - 2)},
                                        {qreal(w - 2), qreal(h)},
                                        {2, qreal(h)},
                                        {0, qreal(h - 2)},
                                        {0, 2}});
    painter.setPen(QPen(QColor::fromRgba(kFrame), 1));
    // The frame is stroked first; then a gradient is filled over its whole inside, laying one
    // shine across both parts.
    painter.drawPath(frame);
    painter.fillPath(frame, SigmaGradient(gradientRect, 0x20C0C0C0, 0x90FFFFFF, 90, 0.7, 1.0));
}

}  // namespace orla::ui
