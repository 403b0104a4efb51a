#pragma once

class QObject;

namespace tarnel::controls {

// Enables or disables a menu item, given as its QAction or, for a submenu, as its QMenu or the
// QMenu's menuAction(). A submenu's item and the submenu's own widget must change together: Qt
// greys every item of a submenu whose widget is disabled, even after its item is enabled again.
// Anything else, nullptr included, is left alone.
void SetItemEnabled(QObject* item, bool value);

}  // namespace tarnel::controls
