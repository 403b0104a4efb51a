#include "ui/MacroList.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPersistentModelIndex>

#include "controls/ExceptionGuard.h"

namespace tarnel::ui {

namespace {

constexpr const char* kMimeType = "application/x-tarnel-macro-row";

// A dragged row of a list, as the drag carries it. A drag within the program hands this very
// object to the drop, which takes the row from it; data of the same type from another program
// arrives as Qt's own and has no row here.
class RowData : public QMimeData {
  public:
    explicit RowData(const QModelIndex& row) : Row(row) { setData(kMimeType, {}); }

    const QPersistentModelIndex Row;
};

}  // namespace

TMacroList::TMacroList(QWidget* parent) : QTreeWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A drop lands on a row, never between two: the two rows change places.
    setDragDropOverwriteMode(true);
    // Nor below the last row.
    invisibleRootItem()->setFlags(invisibleRootItem()->flags() & ~Qt::ItemIsDropEnabled);
    // A copy, never a move: a move would have the view take the dragged row out itself.
    setDefaultDropAction(Qt::CopyAction);
}

QStringList TMacroList::mimeTypes() const {
    return {kMimeType};
}

QMimeData* TMacroList::mimeData(const QList<QTreeWidgetItem*>& items) const {
    return items.size() == 1 ? new RowData(indexFromItem(items.constFirst())) : nullptr;
}

Qt::DropActions TMacroList::supportedDropActions() const {
    return Qt::CopyAction;
}

void TMacroList::dragEnterEvent(QDragEnterEvent* event) {
    if (Dragged(event->mimeData()) == nullptr) {
        event->ignore();
        return;
    }
    QTreeWidget::dragEnterEvent(event);
}

bool TMacroList::dropMimeData(QTreeWidgetItem* parent, int /*index*/, const QMimeData* carried,
                              Qt::DropAction /*action*/) {
    // Dropped on a row, that row is the parent the view names.
    QTreeWidgetItem* dragged = Dragged(carried);
    if (dragged == nullptr || parent == nullptr) {
        return false;
    }
    if (Dropped) {
        controls::RunGuarded([&] { Dropped(dragged, parent); });
    }
    return true;
}

QTreeWidgetItem* TMacroList::Dragged(const QMimeData* carried) const {
    const auto* row = dynamic_cast<const RowData*>(carried);
    return row != nullptr && row->Row.model() == model() ? itemFromIndex(row->Row) : nullptr;
}

}  // namespace tarnel::ui
