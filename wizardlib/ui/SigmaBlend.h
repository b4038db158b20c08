// The bell-shaped (sigma) blend of a linear gradient, as gradient stops sampled from the bell curve.
#pragma once

#include <QGradient>
#include <QRectF>
#include <QRgb>

namespace orla::ui {

// The blend factor at t in 0..1: rises along a normal distribution's cumulative curve from 0 to scale at
// focus, then falls the same way to 0 at 1 (with focus 1 it only rises).
double SigmaBlendFactor(double t, double focus, double scale);

// A linear gradient over rect from start to end colour at the angle (0: left to right, 90: top to bottom)
// with the sigma blend of focus and scale.
QLinearGradient SigmaGradient(const QRectF& rect, QRgb start, QRgb end, int angle, double focus,
                              double scale);

}  // namespace orla::ui
