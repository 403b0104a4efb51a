#pragma once

#include <QTreeWidget>

#include <functional>

class QMimeData;

namespace tarnel::ui {

// The organizer's list of macros under their pages. An item dragged onto another asks for the
// two to change places; nothing is moved by the view itself, so a drop leaves the list as the
// owner fills it.
class TMacroList : public QTreeWidget {
    Q_OBJECT

  public:
    // The data a dragged item carries: the row's number in its kind, a macro index or a page.
    static constexpr const char* kMimeType = "application/x-tarnel-macro-row";
    // Where each item keeps what it shows: a macro's index (0 to 119), or -1 on a page's row,
    // and the page (0 to 9) on every row.
    static constexpr int kIndexRole = Qt::UserRole;
    static constexpr int kPageRole = Qt::UserRole + 1;

    explicit TMacroList(QWidget* parent = nullptr);

    // Called with the dragged item and the item it was dropped on.
    std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> Dropped;

    // The data that dragging item carries.
    static QMimeData* RowData(const QTreeWidgetItem& item);

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The item the data came from, found by what it carries; null when none is.
    QTreeWidgetItem* ItemOf(const QMimeData* carried) const;
};

}  // namespace tarnel::ui
