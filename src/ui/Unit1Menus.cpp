// The window's three popup menus, built from their tables when first needed.
#include <QMenu>

#include <algorithm>
#include <stdexcept>

#include "controls/ColumnMenu.h"
#include "controls/ExceptionGuard.h"
#include "controls/RadioItems.h"
#include "controls/Tag.h"
#include "ui/ColorMenu.h"
#include "ui/Unit1.h"

namespace tarnel::ui {

using controls::GuardedConnect;
using controls::SetTag;

// Building on demand here means the pointer is set before it is dereferenced, whichever of the
// three menus is asked for first.
QMenu& TForm1::HotKeyMenu() {
    BuildPopupMenus();
    return *PopupMenu1;
}

QMenu& TForm1::SkillMenu() {
    BuildPopupMenus();
    return *PopupMenu2;
}

QMenu& TForm1::PaletteMenu() {
    BuildPopupMenus();
    return *PopupMenu3;
}

// Builds all three menus together, so PopupMenu1 alone tells whether they exist and a later call
// returns at once. BuildMacroMenus calls this before it hands hotKeyMacroPages_ to the macro
// editor, because the page heads are filled in here.
void TForm1::BuildPopupMenus() {
    if (PopupMenu1 != nullptr) {
        return;
    }
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    PopupMenu3 = new ColorMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    // The hotkey menu's only submenus without fixed items are its macro page heads.
    const std::vector<QMenu*> pages = AddMenuRows(PopupMenu1, HotKeyMenuRows());
    // Checked before the copy, which takes its length from pages and not from the destination: a
    // surplus head would be written past the end, and a shortfall would leave entries unset.
    if (pages.size() != hotKeyMacroPages_.size()) {
        throw std::logic_error("The hotkey menu has no room for every macro page");
    }
    std::copy(pages.begin(), pages.end(), hotKeyMacroPages_.begin());
    // Top-level entries only, in menu order; the items inside submenus are not walked.
    for (QAction* item : PopupMenu1->actions()) {
        if (!item->isSeparator()) {
            hotKeyHeads_.push_back(item);
        }
    }
    AddMenuRows(PopupMenu2, SkillMenuRows());
    AddMenuRows(PopupMenu3, ColorMenuRows());
    // Connected to aboutToShow, so the current code or colour is marked afresh each time a menu
    // opens.
    GuardedConnect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    GuardedConnect(PopupMenu2, &QMenu::aboutToShow, this, [this] { PopupMenu2Popup(); });
    GuardedConnect(PopupMenu3, &QMenu::aboutToShow, this, [this] { PopupMenu3Popup(); });
}

// Adds the rows to the menu in table order, calling itself for each submenu, and returns the heads
// that have no children, depth first. A head holding empty heads P1 and P2, followed by an empty
// head P3, gives P1, P2, P3; the macro pages are matched to their heads by this order.
std::vector<QMenu*> TForm1::AddMenuRows(QMenu* menu, std::span<const MenuRow> rows) {
    std::vector<QMenu*> emptyHeads;
    for (const MenuRow& row : rows) {
        QAction* item = nullptr;
        if (row.separator) {
            // A separator keeps its caption: the walk that names a code can land on it.
            item = menu->addSeparator();
            controls::SetCaption(item, row.caption);
        } else if (row.click == MenuClick::None) {
            // A submenu head; the macro page heads get their items while a file is open.
            QMenu* submenu = menu->addMenu(row.caption);
            submenu->setObjectName(row.name);
            submenu->setEnabled(row.enabled);
            if (row.children.empty()) {
                emptyHeads.push_back(submenu);
            }
            const std::vector<QMenu*> inner = AddMenuRows(submenu, row.children);
            emptyHeads.insert(emptyHeads.end(), inner.begin(), inner.end());
            // The submenu's own action stands for the row from here on, so the name, tag and other
            // settings below apply to heads and plain items alike.
            item = submenu->menuAction();
        } else {
            item = menu->addAction(row.caption);
            ConnectMenuClick(item, row.click);
        }
        item->setObjectName(row.name);
        item->setEnabled(row.enabled);
        SetTag(item, row.tag);
        if (row.radio) {
            controls::MakeRadioItem(menu, item, row.groupIndex);
        }
        if (row.hint != nullptr) {
            item->setStatusTip(row.hint);
        }
        controls::SetColumnBreak(item, row.barBreak);
    }
    return emptyHeads;
}

// Each handler captures its item, since the triggered signal does not say which action sent it.
void TForm1::ConnectMenuClick(QAction* item, MenuClick click) {
    switch (click) {
        case MenuClick::HKMenuClick:
            GuardedConnect(item, &QAction::triggered, this, [this, item] { HKMenuClick(item); });
            break;
        case MenuClick::CKMenuClick:
            GuardedConnect(item, &QAction::triggered, this, [this, item] { CKMenuClick(item); });
            break;
        case MenuClick::ColorClick:
            GuardedConnect(item, &QAction::triggered, this, [this, item] { ColorClick(item); });
            break;
        case MenuClick::None:
            break;
    }
}

}  // namespace tarnel::ui
