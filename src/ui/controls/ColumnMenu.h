#pragma once

#include <QMenu>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QAction;
class QPainter;

namespace tarnel::controls {

// Marks item as the first of a new column in a ColumnMenu (or clears the mark). The mark lives in
// the dynamic property "columnBreak"; an item never marked starts no column.
void SetColumnBreak(QAction* item, bool value);
bool ColumnBreak(const QAction* item);

// A popup menu that shows its items in columns: an item marked by SetColumnBreak starts a new
// column, after a gap with an etched line in its middle. Qt's QMenu lays its items out in one
// column, so this class places the items itself and does the mouse and arrow-key handling that
// depends on where they are; what an item looks like is left to a painter the owner gives. The
// rest (showing, hiding, Escape, exec()'s result, the triggered signals) stays QMenu's.
// Separators and hidden items take no place.
class ColumnMenu : public QMenu {
    Q_OBJECT

  public:
    // Draws item in rect, in the menu's own coordinates; selected while it is the active item.
    // The painter covers the whole rect: nothing else is drawn there.
    using ItemPainter = std::function<void(QPainter& canvas, const QAction& item, const QRect& rect,
                                           bool selected)>;

    // Room between two columns, with the column break's line in its middle.
    static constexpr int kColumnGap = 6;

    explicit ColumnMenu(ItemPainter painter, QWidget* parent = nullptr);

    // The smallest size of an item, whatever its caption; none unless set.
    void SetMinItemSize(const QSize& size);

    QSize sizeHint() const override;

    // The item's place in the menu's own coordinates; empty for an item the menu doesn't show.
    // QMenu's actionGeometry() would answer for its one-column layout.
    QRect ItemRect(const QAction* item) const;
    // The item shown at pos, or nullptr. QMenu's actionAt() would answer for its one-column
    // layout.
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

    ItemPainter painter_;
    QSize minItemSize_;
    bool pressed_ = false;  // a button went down inside the menu while it was shown
};

}  // namespace tarnel::controls
