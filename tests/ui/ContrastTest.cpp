#include <QColor>

#include <gtest/gtest.h>

#include "controls/Contrast.h"
#include "ui/Palette.h"

namespace tarnel::ui {
namespace {

using controls::ContrastRatio;
using controls::kReadableContrast;
using controls::RelativeLuminance;

QColor Of(const PaletteColor& color) {
    return {color.r, color.g, color.b};
}

// Figures the guidelines and their checkers publish.
TEST(ContrastTest, RatiosAreThoseOfTheGuidelines) {
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},  // the lightest grey that passes on white
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},  // and the first that does not
        {QColor(0, 0, 255), Qt::white, 8.59},
        {QColor(255, 0, 0), Qt::white, 4.00},
        {QColor(12, 34, 56), QColor(12, 34, 56), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.name().toStdString() + " on " + c.b.name().toStdString());
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
    }
    EXPECT_NEAR(RelativeLuminance(Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(RelativeLuminance(Qt::black), 0.0, 1e-9);
}

// The fixed colours of the macro fields, enabled and disabled, read on their fixed background.
TEST(ContrastTest, TheMacroFieldsFixedTextReadsOnItsBackground) {
    const QColor beige = Of(kMacroFieldBackground);
    EXPECT_GE(ContrastRatio(Of(kMacroFieldText), beige), kReadableContrast);
    EXPECT_GE(ContrastRatio(Of(kMacroFieldDisabledText), beige), kReadableContrast);
    EXPECT_NE(Of(kMacroFieldDisabledText), Of(kMacroFieldText)) << "disabled looks apart";
}

}  // namespace
}  // namespace tarnel::ui
