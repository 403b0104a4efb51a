#include "controls/ColumnMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tarnel::controls {
namespace {

constexpr char kColumnBreakProperty[] = "columnBreak";

// The room the items leave round them for the menu's frame. Some styles (Fusion among them)
// report no panel width and draw the panel's outline on its outermost pixels, which items that
// fill their cells would cover; one pixel at least stays clear, so the popup keeps the frame
// the style's other menus show.
int FrameWidth(const QWidget& menu) {
    return std::max(1, menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu));
}

}  // namespace

void SetColumnBreak(QAction* item, bool value) {
    item->setProperty(kColumnBreakProperty, value);
}

bool ColumnBreak(const QAction* item) {
    return item->property(kColumnBreakProperty).toBool();
}

ColumnMenu::ColumnMenu(ItemPainter painter, QWidget* parent)
    : QMenu(parent), painter_(std::move(painter)) {
    // The active item can change where no event of this menu sees it (setActiveAction).
    connect(this, &QMenu::hovered, this, qOverload<>(&QWidget::update));
}

QSize ColumnMenu::MeasureItem(const QAction& item) const {
    QStyleOptionMenuItem option;
    initStyleOption(&option, &item);
    // Measured as radio items whichever of them is checked, so the menu keeps its size.
    option.checkType = QStyleOptionMenuItem::Exclusive;
    option.checked = false;
    option.menuHasCheckableItems = true;
    const QString caption = item.text().section(QLatin1Char('\t'), 0, 0);
    const QFontMetrics metrics(option.font);
    const QSize text(
        metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width(),
        metrics.height());
    return style()
        ->sizeFromContents(QStyle::CT_MenuItem, &option, text, this)
        .expandedTo(minItemSize_);
}

std::vector<ColumnMenu::Cell> ColumnMenu::Layout() const {
    const QMargins margins = contentsMargins();
    const int frame = FrameWidth(*this);
    const int left =
        margins.left() + frame + style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int top =
        margins.top() + frame + style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);

    std::vector<Cell> cells;
    int column = 0;
    std::size_t columnStart = 0;
    int x = left;
    int y = top;
    int width = 0;
    // Every item of a column is as wide as its widest.
    const auto endColumn = [&] {
        for (std::size_t i = columnStart; i < cells.size(); ++i) {
            cells[i].rect.setWidth(width);
        }
    };
    const auto items = actions();
    for (QAction* item : items) {
        if (!item->isVisible() || item->isSeparator()) {
            continue;
        }
        if (ColumnBreak(item) && cells.size() > columnStart) {
            endColumn();
            x += width + kColumnGap;
            y = top;
            width = 0;
            ++column;
            columnStart = cells.size();
        }
        const QSize size = MeasureItem(*item);
        cells.push_back({item, QRect(QPoint(x, y), size), column});
        y += size.height();
        width = std::max(width, size.width());
    }
    endColumn();
    return cells;
}

QSize ColumnMenu::sizeHint() const {
    ensurePolished();
    const std::vector<Cell> cells = Layout();
    if (cells.empty()) {
        return QMenu::sizeHint();
    }
    QRect used;
    for (const Cell& cell : cells) {
        used |= cell.rect;
    }
    QStyleOption option;
    option.initFrom(this);
    const QMargins margins = contentsMargins();
    const int frame = FrameWidth(*this);
    const QSize size(
        used.right() + 1 + style()->pixelMetric(QStyle::PM_MenuHMargin, &option, this) + frame +
            margins.right(),
        used.bottom() + 1 + style()->pixelMetric(QStyle::PM_MenuVMargin, &option, this) + frame +
            margins.bottom());
    return style()->sizeFromContents(QStyle::CT_Menu, &option, size, this);
}

QRect ColumnMenu::ItemRect(const QAction* item) const {
    for (const Cell& cell : Layout()) {
        if (cell.item == item) {
            return cell.rect;
        }
    }
    return {};
}

QAction* ColumnMenu::ItemAt(const QPoint& pos) const {
    for (const Cell& cell : Layout()) {
        if (cell.rect.contains(pos)) {
            return cell.item;
        }
    }
    return nullptr;
}

void ColumnMenu::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionMenuItem panel;
    panel.initFrom(this);
    panel.state = QStyle::State_None;
    panel.checkType = QStyleOptionMenuItem::NotCheckable;
    panel.maxIconWidth = 0;
    panel.reservedShortcutWidth = 0;
    style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, this);
    panel.menuItemType = QStyleOptionMenuItem::EmptyArea;
    panel.rect = rect();
    panel.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuEmptyArea, &panel, &painter, this);
    if (const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
        frame > 0) {
        QStyleOptionFrame border;
        border.initFrom(this);
        border.rect = rect();
        border.state = QStyle::State_None;
        border.lineWidth = frame;
        border.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_FrameMenu, &border, &painter, this);
    }

    const std::vector<Cell> cells = Layout();
    QRect used;
    for (const Cell& cell : cells) {
        used |= cell.rect;
    }
    if (painter_) {
        for (const Cell& cell : cells) {
            painter_(painter, *cell.item, cell.rect, cell.item == activeAction());
        }
    }
    // A column break draws an etched line between its column and the one before.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        if (cells[i].column != cells[i - 1].column) {
            const int x = cells[i].rect.left() - kColumnGap / 2 - 1;
            painter.fillRect(QRect(x, used.top(), 1, used.height()),
                             palette().color(QPalette::Mid));
            painter.fillRect(QRect(x + 1, used.top(), 1, used.height()),
                             palette().color(QPalette::Light));
        }
    }
}

bool ColumnMenu::event(QEvent* event) {
    // QMenu moves the active item on its own as well (Home, End, leaving the menu) and repaints
    // only where its one-column layout would have put the item.
    const QAction* before = activeAction();
    const bool handled = QMenu::event(event);
    if (activeAction() != before) {
        update();
    }
    return handled;
}

void ColumnMenu::Activate(QAction* item) {
    if (item != activeAction()) {
        setActiveAction(item);
    }
}

void ColumnMenu::Pick(QAction* item) {
    setActiveAction(item);
    if (activeAction() != item) {
        return;  // a disabled item can't be picked
    }
    // QMenu's own Enter on its active item: hides the menu, triggers the item, and makes exec()
    // return it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QMenu::keyPressEvent(&enter);
}

void ColumnMenu::mouseMoveEvent(QMouseEvent* event) {
    if (isVisible()) {
        Activate(ItemAt(event->position().toPoint()));
    }
}

void ColumnMenu::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos)) {
        QMenu::mousePressEvent(event);  // a press outside closes the menu, picking nothing
        return;
    }
    pressed_ = true;
    Activate(ItemAt(pos));
}

void ColumnMenu::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that ends a press inside the menu picks, as a click.
    if (!std::exchange(pressed_, false)) {
        return;
    }
    if (QAction* item = ItemAt(event->position().toPoint())) {
        Pick(item);
    }
}

void ColumnMenu::hideEvent(QHideEvent* event) {
    pressed_ = false;
    QMenu::hideEvent(event);
}

QAction* ColumnMenu::Neighbour(int key) const {
    std::vector<Cell> cells = Layout();
    std::erase_if(cells, [](const Cell& cell) { return !cell.item->isEnabled(); });
    if (cells.empty()) {
        return nullptr;
    }
    const auto current = std::find_if(cells.begin(), cells.end(), [this](const Cell& cell) {
        return cell.item == activeAction();
    });
    if (current == cells.end()) {
        return key == Qt::Key_Up ? cells.back().item : cells.front().item;
    }
    const std::size_t count = cells.size();
    const auto index = static_cast<std::size_t>(current - cells.begin());
    if (key == Qt::Key_Down) {
        return cells[(index + 1) % count].item;
    }
    if (key == Qt::Key_Up) {
        return cells[(index + count - 1) % count].item;
    }
    // Left and Right: the item nearest in height in the next column that has one, round the
    // ends; on a tie the upper one.
    const int columns = cells.back().column + 1;
    const int step = key == Qt::Key_Right ? 1 : columns - 1;
    const int height = current->rect.center().y();
    for (int column = (current->column + step) % columns; column != current->column;
         column = (column + step) % columns) {
        const Cell* nearest = nullptr;
        for (const Cell& cell : cells) {
            if (cell.column == column &&
                (nearest == nullptr || std::abs(cell.rect.center().y() - height) <
                                           std::abs(nearest->rect.center().y() - height))) {
                nearest = &cell;
            }
        }
        if (nearest != nullptr) {
            return nearest->item;
        }
    }
    return current->item;
}

void ColumnMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            Activate(Neighbour(event->key()));
            event->accept();
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
            if (QAction* item = activeAction()) {
                Pick(item);
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QMenu::keyPressEvent(event);
}

void ColumnMenu::SetMinItemSize(const QSize& size) {
    minItemSize_ = size;
    updateGeometry();
    update();
}

}  // namespace tarnel::controls
