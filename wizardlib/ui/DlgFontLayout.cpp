/*
 * Implements dialog-unit layout: a template font at a pixel height from its point size, base units
 * measured from that font's letters, and the conversion of dialog-unit rectangles to pixels.
 * DlgFontLayout applies these to a window whose controls already exist, placing and refonting each
 * control found for the template, and Restore returns the window and those controls to the font
 * the window had before.
 */
#include "DlgFontLayout.h"

#include <QFontMetrics>

#include "ControlFactory.h"

namespace orla::ui {

int TemplateFontHeight(int pointSize, int dotsPerInch) {
    if (pointSize < 0 || pointSize > 32767) pointSize = ~pointSize & 0xFFFF;
    return -static_cast<int>(pointSize * dotsPerInch / 72.0 + 0.5);
}

QFont TemplateFont(int pointSize, int dotsPerInch) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // A negative logical height is the character height without internal leading: Qt's pixel size.
    font.setPixelSize(-TemplateFontHeight(pointSize, dotsPerInch));
    return font;
}

DialogBaseUnits MeasureBaseUnits(const QFont& font) {
    QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Rounds half the width of two average letters: e.g. 52 letters 312 pixels wide give 312 ÷ 26
    // = 12, then (12 + 1) ÷ 2 = 6.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits units) {
    // E.g. with base units 6 by 15, a width of 55 gives 55 × 6 ÷ 4 = 82.5, so 83 pixels, and a
    // height of 14 gives 14 × 15 ÷ 8 = 26.25, so 26.
    auto horizontal = [&](int value) { return static_cast<int>(value * units.width / 4.0 + 0.5); };
    auto vertical = [&](int value) { return static_cast<int>(value * units.height / 8.0 + 0.5); };
    return {horizontal(x), vertical(y), horizontal(width), vertical(height)};
}

void DlgFontLayout::Apply(QWidget* window, const DialogTemplate& dialog, int dotsPerInch) {
    // Restoring first gives the earlier window back its fonts, so previousFont_ below is never the
    // template font of an earlier Apply.
    if (IsApplied()) Restore();
    window_ = window;
    dialog_ = &dialog;
    font_ = TemplateFont(dialog.pointSize, dotsPerInch);
    previousFont_ = window->font();
    window->setFont(font_);
    units_ = MeasureBaseUnits(font_);
    // A page is a child: the page switch gives it its final place, so this size is provisional there.
    window->resize(DialogUnitsToPixels(0, 0, dialog.width, dialog.height, units_).size());
    const QWidget* previous = nullptr;
    for (const ControlTemplate& item : dialog.controls) {
        // Controls are matched in template order, each after the previous match, so duplicate ids
        // take successive template entries; the first entry without a match ends the walk and
        // leaves later controls as they were.
        QWidget* control = FindControlAfter(window, item.id, previous);
        if (!control) break;
        control->setGeometry(DialogUnitsToPixels(item.x, item.y, item.width, item.height, units_));
        control->setFont(font_);
        previous = control;
    }
}

// Walks the controls the same way as Apply through the stored pointer, so the template passed to
// Apply must still exist.
void DlgFontLayout::Restore() {
    if (!IsApplied()) return;
    window_->setFont(previousFont_);
    const QWidget* previous = nullptr;
    for (const ControlTemplate& item : dialog_->controls) {
        QWidget* control = FindControlAfter(window_, item.id, previous);
        if (!control) break;
        control->setFont(previousFont_);
        previous = control;
    }
    window_ = nullptr;
    dialog_ = nullptr;
}

}  // namespace orla::ui
