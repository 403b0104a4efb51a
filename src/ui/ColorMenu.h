#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>

#include "controls/ColumnMenu.h"
#include "ui/Palette.h"

class QColor;
class QPainter;

namespace tarnel::ui {

// The macro colour palette: a column menu that shows each of its items as a swatch of the
// palette colour its Tag names (ColorAdvancedDrawItem).
class ColorMenu : public controls::ColumnMenu {
    Q_OBJECT

  public:
    // The smallest item: room for a swatch inside the margins even for an empty caption.
    static constexpr QSize kMinItemSize{24, 18};

    explicit ColorMenu(QWidget* parent = nullptr);
};

// Draws one palette item in rect: the background (the menu highlight colour while selected),
// the swatch of MacroPalette[Tag] inside a margin, and a black frame when the item is checked.
// No caption and no check mark. An item whose Tag is no palette index gets no swatch.
void ColorAdvancedDrawItem(QPainter& canvas, const QAction& item, const QRect& rect, bool selected);

// A square of side pixels (device-independent, drawn for pixelRatio) showing macro colour index
// as the button's colour: the palette's colour inside kSwatchOutline. An index the palette does
// not hold gives the outline crossed from corner to corner and nothing inside, so that the
// list's own colour shows through.
QPixmap MacroColorSwatch(int index, int side, qreal pixelRatio);

// The window system's colour for the selected menu item.
QColor MenuHighlightColor();

}  // namespace tarnel::ui
