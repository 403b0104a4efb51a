#include "ui/MacroList.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "controls/ExceptionGuard.h"

namespace tarnel::ui {

namespace {

// "m7" for macro index 7, "p2" for page 2.
QByteArray RowKey(const QTreeWidgetItem& item) {
    const int index = item.data(0, TMacroList::kIndexRole).toInt();
    return index >= 0 ? "m" + QByteArray::number(index)
                      : "p" + QByteArray::number(item.data(0, TMacroList::kPageRole).toInt());
}

}  // namespace

TMacroList::TMacroList(QWidget* parent) : QTreeWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A copy, never a move: a move would have the view take the dragged row out itself.
    setDefaultDropAction(Qt::CopyAction);
}

QMimeData* TMacroList::RowData(const QTreeWidgetItem& item) {
    auto* carried = new QMimeData;
    carried->setData(kMimeType, RowKey(item));
    return carried;
}

QStringList TMacroList::mimeTypes() const {
    return {kMimeType};
}

QMimeData* TMacroList::mimeData(const QList<QTreeWidgetItem*>& items) const {
    return items.size() == 1 ? RowData(*items.constFirst()) : nullptr;
}

Qt::DropActions TMacroList::supportedDropActions() const {
    return Qt::CopyAction;
}

void TMacroList::dragEnterEvent(QDragEnterEvent* event) {
    if (ItemOf(event->mimeData()) != nullptr) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TMacroList::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (target != nullptr && ItemOf(event->mimeData()) != nullptr) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TMacroList::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* dragged = ItemOf(event->mimeData());
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (dragged == nullptr || target == nullptr) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (Dropped) {
        controls::RunGuarded([&] { Dropped(dragged, target); });
    }
}

QTreeWidgetItem* TMacroList::ItemOf(const QMimeData* carried) const {
    if (carried == nullptr || !carried->hasFormat(kMimeType)) {
        return nullptr;
    }
    const QByteArray key = carried->data(kMimeType);
    for (int page = 0; page < topLevelItemCount(); ++page) {
        QTreeWidgetItem* pageItem = topLevelItem(page);
        if (RowKey(*pageItem) == key) {
            return pageItem;
        }
        for (int row = 0; row < pageItem->childCount(); ++row) {
            if (RowKey(*pageItem->child(row)) == key) {
                return pageItem->child(row);
            }
        }
    }
    return nullptr;
}

}  // namespace tarnel::ui
