/*
 * Paints macro colours in two places: as items of a column menu, and as a standalone pixmap for a
 * button. ColorMenu adds only the drawing callback and a minimum item size to its base class; the
 * callback finds the colour through the item's Tag. Both painters check the index against the
 * palette before using it and share FillFrame for outlines.
 */
#include "ui/ColorMenu.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPen>

#include <cstddef>

#include "controls/Tag.h"
#include "ui/MenuTables.h"
#include "ui/Palette.h"

namespace tarnel::ui {
namespace {

QColor ToQColor(const PaletteColor& color) {
    return QColor(color.r, color.g, color.b);
}

// The outermost pixels of rect, one wide.
void FillFrame(QPainter& canvas, const QRect& rect, const QColor& color) {
    canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

}  // namespace

QColor MenuHighlightColor() {
    return QApplication::palette("QMenu").color(QPalette::Active, QPalette::Highlight);
}

void ColorAdvancedDrawItem(QPainter& canvas, const QAction& item, const QRect& rect,
                           bool selected) {
    canvas.fillRect(rect, selected ? MenuHighlightColor() : ToQColor(kMacroFieldBackground));
    const qint64 index = controls::Tag(&item);
    const QRect swatch =
        rect.adjusted(kSwatchMargin, kSwatchMargin, -kSwatchMargin, -kSwatchMargin);
    // The range is tested while the Tag is still signed, as a negative one cast to size_t would
    // index far outside the palette. A rect too small for its margins leaves an invalid swatch,
    // which is skipped.
    if (index >= 0 && index < kPaletteSize && swatch.isValid()) {
        canvas.fillRect(swatch, ToQColor(MacroPalette[static_cast<std::size_t>(index)]));
    }
    if (item.isChecked()) {
        FillFrame(canvas, rect, ToQColor(kSwatchFrame));
    }
}

QPixmap MacroColorSwatch(int index, int side, qreal pixelRatio) {
    // Works in physical pixels: side 16 at ratio 1.5 gives 24 pixels and an edge of 2, leaving 20
    // by 20 for the colour. The minimum of 3 keeps one inner pixel when the edge is 1.
    const int pixels = qMax(3, qRound(side * pixelRatio));
    QPixmap swatch(pixels, pixels);
    swatch.fill(Qt::transparent);
    QPainter canvas(&swatch);
    const QRect all(0, 0, pixels, pixels);
    const int edge = qMax(1, qRound(pixelRatio));
    const QColor outline = ToQColor(kSwatchOutline);
    if (index >= 0 && index < kPaletteSize) {
        canvas.fillRect(all, outline);
        canvas.fillRect(all.adjusted(edge, edge, -edge, -edge),
                        ToQColor(MacroPalette[static_cast<std::size_t>(index)]));
    } else {
        // Nested one-pixel frames add up to the edge's width and leave the middle transparent.
        for (int width = 0; width < edge; ++width) {
            FillFrame(canvas, all.adjusted(width, width, -width, -width), outline);
        }
        canvas.setPen(QPen(outline, edge));
        canvas.drawLine(all.bottomLeft(), all.topRight());
    }
    canvas.end();
    // Set only after painting; earlier, the painter would scale the physical coordinates used
    // above.
    swatch.setDevicePixelRatio(pixelRatio);
    return swatch;
}

ColorMenu::ColorMenu(QWidget* parent) : controls::ColumnMenu(&ColorAdvancedDrawItem, parent) {
    SetMinItemSize(kMinItemSize);
}

}  // namespace tarnel::ui
