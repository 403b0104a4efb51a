#pragma once

#include <QTreeWidget>

#include <functional>

class QMimeData;

namespace tarnel::ui {

// The organizer's list of macros under their pages. A row dragged onto another asks for the two
// to change places; nothing is moved by the view itself, so a drop leaves the list as the owner
// fills it. The drag is Qt's own: it scrolls the list while the pointer is held at its edge, and
// marks the row the drop would land on.
class TMacroList : public QTreeWidget {
    Q_OBJECT

  public:
    // Where each item keeps what it shows: a macro's index (0 to 119), or -1 on a page's row,
    // and the page (0 to 9) on every row.
    static constexpr int kIndexRole = Qt::UserRole;
    static constexpr int kPageRole = Qt::UserRole + 1;

    explicit TMacroList(QWidget* parent = nullptr);

    // Called with the dragged item and the item it was dropped on.
    std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> Dropped;

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    bool dropMimeData(QTreeWidgetItem* parent, int index, const QMimeData* carried,
                      Qt::DropAction action) override;

  private:
    // The row of this list that carried holds; null for any other data.
    QTreeWidgetItem* Dragged(const QMimeData* carried) const;
};

}  // namespace tarnel::ui
