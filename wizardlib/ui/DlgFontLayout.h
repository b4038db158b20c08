// Dialog layout at a fixed 96 dots per inch: the template font, its base units, dialog units to pixels.
#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>

#include "DialogTemplate.h"

namespace orla::ui {

constexpr int kLayoutDotsPerInch = 96;

struct DialogBaseUnits {
    int width = 0;
    int height = 0;
};

// The logical font height of a template font: -(points × dpi ÷ 72 + 0.5), so 9 points give -12 at 96 dpi.
// A point size outside 0..32767 is taken as its bitwise complement, low 16 bits.
int TemplateFontHeight(int pointSize, int dotsPerInch = kLayoutDotsPerInch);
// Liberation Sans, standing in for the templates' sans face, at that height in pixels.
QFont TemplateFont(int pointSize, int dotsPerInch = kLayoutDotsPerInch);
// Width: (width of the 52 letters ÷ 26 + 1) ÷ 2; height: the font's text height.
DialogBaseUnits MeasureBaseUnits(const QFont& font);
// x, width × base width ÷ 4 + 0.5 and y, height × base height ÷ 8 + 0.5, each truncated.
QRect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits units);

// Lays a window and its template's controls out with the template font; Restore puts the old font back.
class DlgFontLayout {
  public:
    void Apply(QWidget* window, const DialogTemplate& dialog, int dotsPerInch = kLayoutDotsPerInch);
    void Restore();
    bool IsApplied() const { return window_ != nullptr; }
    const QFont& Font() const { return font_; }
    DialogBaseUnits BaseUnits() const { return units_; }

  private:
    QWidget* window_ = nullptr;
    const DialogTemplate* dialog_ = nullptr;
    QFont font_;
    QFont previousFont_;
    DialogBaseUnits units_;
};

}  // namespace orla::ui
