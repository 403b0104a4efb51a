#pragma once

#include <QColor>

// How well text reads on its background, by the measure of the Web Content Accessibility
// Guidelines (WCAG 2): from 1 (the same colour) to 21 (black on white).
namespace tarnel::controls {

// What normal-sized text needs to read well (WCAG's level AA).
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const QColor& color);

// The ratio of the lighter colour's luminance to the darker's, each plus 0.05.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace tarnel::controls
