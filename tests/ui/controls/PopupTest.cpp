#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/Popup.h"

namespace tarnel::controls {
namespace {

using tarnel::test::SeamGuard;

// menu: EmptyHK, CombatHK ▸ (MeleeAttackHotKey, RangeAttackHotKey), a disabled head ▸ (Inside),
// DisabledItem (disabled)
class PopupTest : public ::testing::Test {
  protected:
    PopupTest() {
        Item(&menu_, "EmptyHK");
        QMenu* combat = menu_.addMenu("&Combat");
        combat->menuAction()->setObjectName("CombatHK");
        Item(combat, "MeleeAttackHotKey");
        Item(combat, "RangeAttackHotKey");
        QMenu* closed = menu_.addMenu("Closed");
        closed->menuAction()->setEnabled(false);
        Item(closed, "Inside");
        Item(&menu_, "DisabledItem")->setEnabled(false);
        QObject::connect(&menu_, &QMenu::aboutToShow, [this] { log_.append("popup"); });
        QObject::connect(&menu_, &QMenu::aboutToHide, [this] { log_.append("hide"); });
        QObject::connect(&menu_, &QMenu::triggered,
                         [this](QAction* item) { log_.append("menu:" + item->objectName()); });
        QObject::connect(combat, &QMenu::triggered,
                         [this](QAction* item) { log_.append("combat:" + item->objectName()); });
    }

    QAction* Item(QMenu* parent, const QString& name) {
        QAction* item = parent->addAction(name);
        item->setObjectName(name);
        QObject::connect(item, &QAction::triggered, [this, name] { log_.append(name); });
        return item;
    }

    // A chooser that picks the item of the given name, noting what the popup handler had done.
    PopupChooser Pick(const QString& name) {
        return [this, name](QMenu& menu, const QPoint& at) -> QAction* {
            log_.append("choose");
            at_ = at;
            return name.isEmpty() ? nullptr : menu.findChild<QAction*>(name);
        };
    }

    QMenu menu_;
    QStringList log_;
    QPoint at_;
};

TEST_F(PopupTest, TheChosenItemIsTriggeredAsIfClicked) {
    SeamGuard chooser(&SetPopupChooser, Pick("MeleeAttackHotKey"));
    QAction* picked = PopupAt(menu_, QPoint(84, 53));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->objectName(), "MeleeAttackHotKey");
    EXPECT_EQ(at_, QPoint(84, 53));
    // The popup handler runs before the choice, the item's handlers after the menu has gone, and
    // the item's own menu and every menu above it report it once, as after a real click.
    ASSERT_EQ(log_.size(), 6);
    EXPECT_EQ(log_.mid(0, 3), QStringList({"popup", "choose", "hide"}));
    QStringList handlers = log_.mid(3);
    handlers.sort();
    EXPECT_EQ(handlers, QStringList({"MeleeAttackHotKey", "combat:MeleeAttackHotKey",
                                     "menu:MeleeAttackHotKey"}));
}

TEST_F(PopupTest, ItemsAClickCannotReachAreNotTriggered) {
    // A disabled item, an item inside a disabled submenu, a submenu head, and no item at all.
    for (const char* name : {"DisabledItem", "Inside", "CombatHK", ""}) {
        log_.clear();
        SeamGuard chooser(&SetPopupChooser, Pick(name));
        EXPECT_EQ(PopupAt(menu_, QPoint()), nullptr) << name;
        EXPECT_EQ(log_, QStringList({"popup", "choose", "hide"})) << name;
    }
}

TEST_F(PopupTest, WithoutAChooserTheMenuPopsUpModallyAtThePointAndReturnsThePick) {
    QPoint shown_at;
    // The menu runs its own event loop: pick the first item from inside it.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        shown_at = popup->pos();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QAction* picked = PopupAt(menu_, QPoint(120, 80));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->objectName(), "EmptyHK");
    EXPECT_EQ(shown_at, QPoint(120, 80));
    EXPECT_EQ(log_.first(), "popup");
    EXPECT_TRUE(log_.contains("EmptyHK"));
}

}  // namespace
}  // namespace tarnel::controls
