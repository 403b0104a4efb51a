#include "ui/ColorMenu.h"

#include <QAction>
#include <QApplication>
#include <QPainter>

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
    if (index >= 0 && index < kPaletteSize && swatch.isValid()) {
        canvas.fillRect(swatch, ToQColor(MacroPalette[static_cast<std::size_t>(index)]));
    }
    if (item.isChecked()) {
        FillFrame(canvas, rect, ToQColor(kSwatchFrame));
    }
}

ColorMenu::ColorMenu(QWidget* parent) : controls::ColumnMenu(&ColorAdvancedDrawItem, parent) {
    SetMinItemSize(kMinItemSize);
}

}  // namespace tarnel::ui
