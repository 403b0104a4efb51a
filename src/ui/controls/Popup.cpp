#include "controls/Popup.h"

#include <QAction>
#include <QList>
#include <QMenu>

#include <utility>

namespace tarnel::controls {
namespace {

PopupChooser& Chooser() {
    static PopupChooser chooser;
    return chooser;
}

// Fills path with the menus from menu down to the one that holds item; false when none does.
bool FindPath(QMenu& menu, const QAction* item, QList<QMenu*>& path) {
    path.append(&menu);
    const auto items = menu.actions();
    for (QAction* candidate : items) {
        if (candidate == item) {
            return true;
        }
        if (QMenu* sub = candidate->menu(); sub != nullptr && FindPath(*sub, item, path)) {
            return true;
        }
    }
    path.removeLast();
    return false;
}

bool Clickable(const QAction& item) {
    return item.isEnabled() && item.isVisible() && !item.isSeparator() && item.menu() == nullptr;
}

bool Reachable(const QList<QMenu*>& path) {
    // Every menu after the first opens from its head item in the menu before it.
    for (QMenu* sub : path.mid(1)) {
        const QAction* head = sub->menuAction();
        if (!head->isEnabled() || !head->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

PopupChooser SetPopupChooser(PopupChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

QAction* PopupAt(QMenu& menu, const QPoint& globalPos) {
    if (!Chooser()) {
        return menu.exec(globalPos);
    }
    emit menu.aboutToShow();
    QAction* chosen = Chooser()(menu, globalPos);
    emit menu.aboutToHide();
    QList<QMenu*> path;
    if (chosen == nullptr || !Clickable(*chosen) || !FindPath(menu, chosen, path) ||
        !Reachable(path)) {
        return nullptr;
    }
    // Qt's menus report a triggered item to themselves and to the menus above them.
    chosen->trigger();
    return chosen;
}

}  // namespace tarnel::controls
