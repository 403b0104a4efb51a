#pragma once

#include <QPoint>

#include <functional>

class QAction;
class QMenu;

namespace tarnel::controls {

// Picks the item a popup menu would return: the item the user clicked, or nullptr when the menu
// was dismissed. Tests set one to choose an item instead of opening the menu.
using PopupChooser = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;

// Replaces the chooser and returns the one before; an empty chooser restores the real menu.
PopupChooser SetPopupChooser(PopupChooser chooser);

// Pops menu up modally with its top-left corner at globalPos and returns the item picked, after
// it has been triggered, or nullptr. The menu's aboutToShow runs first, as the popup handler.
// With a chooser set, the menu isn't shown: aboutToShow and aboutToHide run around the chooser,
// and the chosen item is triggered as a click would trigger it, which needs the item and every
// submenu on the way to it to be enabled and visible; an item a click can't reach is not
// triggered and nullptr is returned.
QAction* PopupAt(QMenu& menu, const QPoint& globalPos);

}  // namespace tarnel::controls
