// The wizards' navigation button: a rounded, gradient-filled push button painted by itself.
#pragma once

#include <QPushButton>
#include <QRgb>

namespace orla::ui {

struct JButtonColours {
    QRgb border, fill, gradientStart, gradientEnd;
};

// Disabled beats pressed beats hover beats normal.
JButtonColours JButtonColoursFor(bool enabled, bool pressed, bool hover);

class JButton : public QPushButton {
  public:
    explicit JButton(QWidget* parent = nullptr);

    bool IsPressed() const { return pressed_; }
    bool IsHover() const { return hover_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool pressed_ = false;
    bool hover_ = false;
};

}  // namespace orla::ui
