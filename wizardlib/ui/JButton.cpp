/*
 * Paints the push button by itself. It picks a colour set from the enabled, pressed and hover
 * state, fills an eight-point outline with clipped corners, lays a gradient over it, strokes the
 * border and centres the label. The mouse overrides keep pressed_ and hover_ current and repaint
 * where the look changes. They always pass the event on to QPushButton so that clicking still
 * works.
 */
#include "JButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "SigmaBlend.h"

namespace orla::ui {

JButtonColours JButtonColoursFor(bool enabled, bool pressed, bool hover) {
    // The checks run in this order, so a disabled button shows its disabled colours even while it
    // is pressed or hovered.
    if (!enabled) return {0xFFA9A9A9, 0xFFD3D3D3, 0x64FFFFFF, 0x60C0C0C0};
    if (pressed) return {0xFFA9A9A9, 0xFFFFA500, 0xC0FFFFFF, 0x64FFFFFF};
    if (hover) return {0xFFA9A9A9, 0xFFE0FFFF, 0x64FFFFFF, 0x8094C0F8};
    return {0xFF87CEEB, 0xFFFFFFFF, 0x64FFFFFF, 0x60808080};
}

JButton::JButton(QWidget* parent) : QPushButton(parent) {
    // Hover starts with the first mouse move over the button, not only while a button is held.
    setMouseTracking(true);
}

void JButton::paintEvent(QPaintEvent*) {
    const JButtonColours colours = JButtonColoursFor(isEnabled(), pressed_, hover_);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The outline is inset one pixel on each side, and each corner is cut two pixels each way,
    // which gives the eight points below.
    const int left = 1, top = 1, right = width() - 1, bottom = height() - 1;
    QPainterPath outline;
    outline.moveTo(left + 2, top);
    outline.lineTo(right - 2, top);
    outline.lineTo(right, top + 2);
    outline.lineTo(right, bottom - 2);
    outline.lineTo(right - 2, bottom);
    outline.lineTo(left + 2, bottom);
    outline.lineTo(left, bottom - 2);
    outline.lineTo(left, top + 2);
    outline.closeSubpath();
    painter.fillPath(outline, QColor::fromRgba(colours.fill));
    // The gradient is filled over the solid fill, so the alpha of its colours decides how much of
    // the fill shows through.
    const QRectF gradientRect(left, top, right - left - 1, bottom - top - 1);
    painter.fillPath(outline,
                     SigmaGradient(gradientRect, colours.gradientStart, colours.gradientEnd, 90, 1.0, 1.0));
    painter.setPen(QPen(QColor::fromRgba(colours.border), 1));
    painter.drawPath(outline);
    // The label is black when enabled and grey when disabled, whatever the pressed or hover state.
    painter.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
    painter.drawText(QRect(left, top, right - left, bottom - top), Qt::AlignCenter | Qt::TextSingleLine,
                     text());
}

void JButton::mousePressEvent(QMouseEvent* event) {
    // Only the left button sets the pressed look; other buttons still reach QPushButton but leave
    // the colours as they are.
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QPushButton::mousePressEvent(event);
    // repaint draws at once instead of waiting for the event loop, so the pressed colours show
    // immediately.
    repaint();
}

void JButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = false;
    QPushButton::mouseReleaseEvent(event);
}

void JButton::mouseMoveEvent(QMouseEvent* event) {
    // Only the first move after entering repaints; later moves while hovering pass straight to the
    // base class.
    if (!hover_) {
        hover_ = true;
        repaint();
    }
    QPushButton::mouseMoveEvent(event);
}

void JButton::leaveEvent(QEvent* event) {
    // Leaving clears only the hover state; pressed_ is left as it is until a left-button release.
    hover_ = false;
    repaint();
    QPushButton::leaveEvent(event);
}

}  // namespace orla::ui
