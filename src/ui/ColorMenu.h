#pragma once

#include <QMenu>
#include <QRect>
#include <QSize>

#include <vector>

class QColor;
class QPainter;

namespace tarnel::ui {

// The macro colour palette: a popup menu that shows each of its items as a swatch of the
// palette colour its Tag names, in columns. An item whose "barBreak" property is true starts a
// new column. Qt's QMenu lays its items out in one column, so this class places and paints the
// items itself and does the mouse and arrow-key handling that depends on where they are; the
// rest (showing, hiding, Escape, exec()'s result, the triggered signals) stays QMenu's.
// Separators and hidden items take no place.
class ColorMenu : public QMenu {
    Q_OBJECT

  public:
    // The smallest item: room for a swatch inside the margins even for an empty caption.
    static constexpr QSize kMinItemSize{24, 18};
    // Room between two columns, with the bar break's line in its middle.
    static constexpr int kColumnGap = 6;

    explicit ColorMenu(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The item's place in the menu's own coordinates; empty for an item the menu doesn't show.
    QRect ItemRect(const QAction* item) const;
    // The item shown at pos, or nullptr.
    QAction* ItemAt(const QPoint& pos) const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Cell {
        QAction* item;
        QRect rect;
        int column;
    };

    // The items in menu order with their places.
    std::vector<Cell> Layout() const;
    // What a plain menu item with the item's caption would measure.
    QSize MeasureItem(const QAction& item) const;
    // Marks item as the active one, as the mouse and the arrow keys do; nullptr clears the mark.
    void Activate(QAction* item);
    // Hides the menu and triggers item, as a click on it.
    void Pick(QAction* item);
    // The item an arrow key moves the active item to.
    QAction* Neighbour(int key) const;

    bool pressed_ = false;  // a button went down inside the menu while it was shown
};

// Draws one palette item in rect: the background (the menu highlight colour while selected),
// the swatch of MacroPalette[Tag] inside a margin, and a black frame when the item is checked.
// No caption and no check mark. An item whose Tag is no palette index gets no swatch.
void ColorAdvancedDrawItem(QPainter& canvas, const QAction& item, const QRect& rect, bool selected);

// The window system's colour for the selected menu item.
QColor MenuHighlightColor();

}  // namespace tarnel::ui
