/*
 * Builds a bell-shaped colour blend: SigmaBlendFactor gives the blend at a point, Mix applies it
 * per channel, and SigmaGradient samples it into gradient stops.
 */
#include "SigmaBlend.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace orla::ui {

namespace {

// The cumulative normal curve across 0..1 (two standard deviations each side), stretched to end at 0 and 1.
double BellRamp(double u) {
    constexpr double kSpread = 2.0 / 1.4142135623730951;
    const double low = std::erf(-kSpread);
    const double high = std::erf(kSpread);
    // erf(z / root two) is the normal cumulative value at z, here z from -2 to 2; erf being odd, u
    // 0.5 maps to exactly 0.5.
    return (std::erf((2 * u - 1) * kSpread) - low) / (high - low);
}

QRgb Mix(QRgb start, QRgb end, double factor) {
    auto channel = [&](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * factor));
    };
    return qRgba(channel(qRed(start), qRed(end)), channel(qGreen(start), qGreen(end)),
                 channel(qBlue(start), qBlue(end)), channel(qAlpha(start), qAlpha(end)));
}

}  // namespace

double SigmaBlendFactor(double t, double focus, double scale) {
    t = std::clamp(t, 0.0, 1.0);
    // Example with focus 0.5 and scale 1: t 0.25 gives BellRamp(0.5), that is 0.5; t 0.5 gives the
    // full 1.
    if (t <= focus) return focus <= 0 ? scale : scale * BellRamp(t / focus);
    return scale * (1 - BellRamp((t - focus) / (1 - focus)));
}

QLinearGradient SigmaGradient(const QRectF& rect, QRgb start, QRgb end, int angle, double focus,
                              double scale) {
    QLinearGradient gradient(rect.topLeft(), angle == 90 ? rect.bottomLeft() : rect.topRight());
    constexpr int kSamples = 32;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        gradient.setColorAt(t, QColor::fromRgba(Mix(start, end, SigmaBlendFactor(t, focus, scale))));
    }
    // Adds the peak at focus exactly, as focus need not fall on one of the 33 samples.
    gradient.setColorAt(focus, QColor::fromRgba(Mix(start, end, scale)));
    return gradient;
}

}  // namespace orla::ui
