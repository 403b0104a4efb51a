/*
 * Finds both the action and the submenu of an item, whichever of the two was passed, then gives
 * them the same enabled state.
 */
#include "controls/ItemEnabled.h"

#include <QAction>
#include <QMenu>

namespace tarnel::controls {

void SetItemEnabled(QObject* item, bool value) {
    QMenu* submenu = qobject_cast<QMenu*>(item);
    QAction* action = submenu != nullptr ? submenu->menuAction() : qobject_cast<QAction*>(item);
    if (action == nullptr) {
        return;
    }
    if (submenu == nullptr) {
        submenu = action->menu<QMenu*>();
    }
    if (submenu != nullptr) {
        submenu->setEnabled(value);
    }
    action->setEnabled(value);
}

}  // namespace tarnel::controls
