#pragma once

#include <QImage>

namespace tarnel::ui {

// The Color button's glyph: a diagonal paint brush with red paint on a transparent background,
// 16 x 16, beside its greyed copy for the disabled button; 32 x 16 in all, as
// controls::SpeedButton::SetGlyph takes it.
QImage ColorButtonGlyph();

}  // namespace tarnel::ui
