#include "ui/Glyphs.h"

#include <QColor>

#include <array>

namespace tarnel::ui {
namespace {

constexpr int kGlyphSize = 16;

// One character a pixel; '.' is transparent. The handle runs up to the top right, the bristles
// with their paint down to the bottom left.
constexpr std::array<const char*, kGlyphSize> kBrush = {
    "..............kk",  //
    ".............kyk",  //
    "............kyok",  //
    "...........kyok.",  //
    "..........kyok..",  //
    ".........kyok...",  //
    ".......kkyok....",  //
    "......kssggk....",  //
    ".....kssggk.....",  //
    "....kssggk......",  //
    "...krrmmk.......",  //
    "..krrmmk........",  //
    "..krmmk.........",  //
    ".krrmk..........",  //
    ".krmk...........",  //
    ".kk.............",  //
};

QColor BrushColor(char pixel) {
    switch (pixel) {
        case 'k':
            return QColor(0, 0, 0);  // outline
        case 'y':
            return QColor(255, 255, 0);  // handle, lit side
        case 'o':
            return QColor(128, 128, 0);  // handle, shaded side
        case 's':
            return QColor(192, 192, 192);  // ferrule, lit side
        case 'g':
            return QColor(128, 128, 128);  // ferrule, shaded side
        case 'r':
            return QColor(255, 0, 0);  // paint
        case 'm':
            return QColor(128, 0, 0);  // paint in shade
        default:
            return QColor(Qt::transparent);
    }
}

}  // namespace

QImage ColorButtonGlyph() {
    QImage glyph(2 * kGlyphSize, kGlyphSize, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) {
            if (kBrush[y][x] == '.') {
                continue;
            }
            const QColor color = BrushColor(kBrush[y][x]);
            glyph.setPixelColor(x, y, color);
            // Disabled: the same brush washed out to light greys, without its paint's colour.
            const int grey = 128 + qGray(color.rgb()) / 2;
            glyph.setPixelColor(kGlyphSize + x, y, QColor(grey, grey, grey));
        }
    }
    return glyph;
}

}  // namespace tarnel::ui
