#pragma once

class QAction;
class QActionGroup;
class QMenu;

// Check marks as the menus use them: a mark changes only when the program sets it. Picking an
// item never marks or unmarks it by itself; the handlers and the menus' popup handlers decide
// which item shows a mark.
namespace tarnel::controls {

// Makes item a radio item of group groupIndex among the items of parent: marking it clears the
// mark of every other radio item of the same parent and group index. Items of another group or
// another parent menu are not affected. The item keeps its enabled state.
void MakeRadioItem(QMenu* parent, QAction* item, int groupIndex);

// The group that holds parent's radio items of groupIndex, created on first use and owned by
// parent. Deleting an item takes it out of its group.
QActionGroup* RadioGroup(QMenu* parent, int groupIndex);

// Shows or clears the item's mark: a radio mark for a radio item, a check mark for any other.
void SetChecked(QAction* item, bool checked);

}  // namespace tarnel::controls
