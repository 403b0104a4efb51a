/*
 * Undoes the sRGB gamma of each channel, weights the three into a luminance, and compares two
 * luminances as a ratio.
 */
#include "controls/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tarnel::controls {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Larger over smaller makes the argument order irrelevant; the 0.05 keeps black, at luminance
    // 0, from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tarnel::controls
