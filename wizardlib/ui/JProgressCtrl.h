// The progress page's bar: a rounded bar with a glass shine, painted by itself.
#pragma once

#include <QProgressBar>

namespace orla::ui {

class JProgressCtrl : public QProgressBar {
  public:
    explicit JProgressCtrl(QWidget* parent = nullptr);

    // The creator's bar paints through an off-screen image and leaves its corners see-through; the
    // restore program's paints on a white ground.
    void SetPaintsOffscreen(bool offscreen) { offscreen_ = offscreen; }
    void SetStep(int step) { step_ = step; }
    int Step() const { return step_; }

    // Width of the done part for a bar of inner width w: w × position ÷ range + 0.5, truncated.
    static int FillWidth(int w, int position, int lower, int upper);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintBar(QPainter& painter) const;

    bool offscreen_ = false;
    int step_ = 10;
};

}  // namespace orla::ui
