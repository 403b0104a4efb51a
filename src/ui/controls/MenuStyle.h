#pragma once

class QMenu;

namespace tarnel::controls {

// Gives an item of menu that has both a shortcut and a submenu room for the submenu's arrow
// beside the shortcut, as the form toolkit's menus had: the Windows style draws the two at the
// item's right end, one over the other.
void KeepShortcutsClearOfArrows(QMenu& menu);

}  // namespace tarnel::controls
