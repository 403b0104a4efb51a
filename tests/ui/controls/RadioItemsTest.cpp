/*
 * Checks menu items that behave as radio items: marking one clears the others with the same parent
 * and group number, while picking one leaves the marks to the program. Tests build items through
 * the fixture, change marks with SetChecked and compare the checked states as a list. Others look
 * at the mark the menu would draw, at disabled items, and at the QActionGroup behind the items
 * when some are deleted.
 */
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

#include <vector>

#include "controls/RadioItems.h"

namespace tarnel::controls {
namespace {

// Exposes how the menu would draw an item's mark.
class InspectableMenu : public QMenu {
  public:
    // QMenu keeps initStyleOption protected, so a subclass is needed to read the option that the
    // menu fills in for drawing.
    QStyleOptionMenuItem::CheckType MarkOf(QAction* item) const {
        QStyleOptionMenuItem option;
        initStyleOption(&option, item);
        return option.checkType;
    }
};

class RadioItemsTest : public ::testing::Test {
  protected:
    // The items share one text, so tests tell them apart by pointer; the parent menu owns them.
    QAction* Radio(QMenu* parent, int group) {
        QAction* item = parent->addAction("item");
        MakeRadioItem(parent, item, group);
        return item;
    }

    // Keeps the order of the items passed in, so an expected list reads position by position.
    static std::vector<bool> Marks(const std::vector<QAction*>& items) {
        std::vector<bool> marks;
        for (const QAction* item : items) {
            marks.push_back(item->isChecked());
        }
        return marks;
    }

    InspectableMenu menu_;
};

TEST_F(RadioItemsTest, MarkingAnItemClearsTheOthersOfItsParentAndGroupOnly) {
    QMenu* other_parent = menu_.addMenu("sub");
    QAction* a = Radio(&menu_, 1);
    QAction* b = Radio(&menu_, 1);
    QAction* c = Radio(&menu_, 2);
    // Shares its number with a and b but sits under another menu, while c shares their menu but
    // not their number. Both must keep their marks whatever happens to a and b.
    QAction* d = Radio(other_parent, 1);
    SetChecked(c, true);
    SetChecked(d, true);

    SetChecked(a, true);
    EXPECT_EQ(Marks({a, b, c, d}), std::vector<bool>({true, false, true, true}));
    SetChecked(b, true);
    EXPECT_EQ(Marks({a, b, c, d}), std::vector<bool>({false, true, true, true}));
    // A group may end up with no mark at all: clearing b does not hand the mark back to a.
    SetChecked(b, false);
    EXPECT_EQ(Marks({a, b, c, d}), std::vector<bool>({false, false, true, true}));
}

TEST_F(RadioItemsTest, WhenSeveralItemsAreMarkedInTurnTheLastKeepsTheMark) {
    // Marking in turn goes from {1,0,0} through {0,1,0} to {0,0,1}.
    std::vector<QAction*> items = {Radio(&menu_, 0), Radio(&menu_, 0), Radio(&menu_, 0)};
    for (QAction* item : items) {
        SetChecked(item, true);
    }
    EXPECT_EQ(Marks(items), std::vector<bool>({false, false, true}));
    // A popup handler sets every item; clearing one that isn't marked changes nothing.
    SetChecked(items[0], false);
    EXPECT_EQ(Marks(items), std::vector<bool>({false, false, true}));
}

TEST_F(RadioItemsTest, PickingAnItemNeverChangesAMarkByItself) {
    QAction* a = Radio(&menu_, 1);
    QAction* b = Radio(&menu_, 1);
    int clicks = 0;
    QObject::connect(a, &QAction::triggered, [&clicks] { ++clicks; });
    QObject::connect(b, &QAction::triggered, [&clicks] { ++clicks; });

    // Triggering a checkable QAction normally toggles it. Here the handlers must run while the
    // marks stay as they are, whether the picked item is unmarked like a or marked like b further
    // down.
    a->trigger();
    EXPECT_EQ(Marks({a, b}), std::vector<bool>({false, false}));
    SetChecked(b, true);
    a->trigger();
    b->trigger();
    EXPECT_EQ(Marks({a, b}), std::vector<bool>({false, true}));
    EXPECT_EQ(clicks, 3);
}

TEST_F(RadioItemsTest, AMarkedRadioItemDrawsARadioMarkAndAnUnmarkedOneNone) {
    QAction* radio = Radio(&menu_, 1);
    QAction* plain = menu_.addAction("plain");
    // An unmarked item must report NotCheckable, so that the style draws no empty radio circle or
    // check box.
    EXPECT_EQ(menu_.MarkOf(radio), QStyleOptionMenuItem::NotCheckable);
    SetChecked(radio, true);
    // This item never went through MakeRadioItem, so the same SetChecked call gives it an ordinary
    // check mark.
    SetChecked(plain, true);
    EXPECT_EQ(menu_.MarkOf(radio), QStyleOptionMenuItem::Exclusive);
    EXPECT_EQ(menu_.MarkOf(plain), QStyleOptionMenuItem::NonExclusive);
    EXPECT_TRUE(plain->isChecked());
    SetChecked(plain, false);
    EXPECT_FALSE(plain->isChecked());
    EXPECT_EQ(menu_.MarkOf(plain), QStyleOptionMenuItem::NotCheckable);
}

TEST_F(RadioItemsTest, ADisabledItemStaysDisabledAsARadioItem) {
    QAction* disabled = menu_.addAction("disabled");
    disabled->setEnabled(false);
    // The item is disabled before it joins, and another joins the same group afterwards; neither
    // step may enable it. Being disabled does not stop the program from marking it.
    MakeRadioItem(&menu_, disabled, 0);
    QAction* enabled = Radio(&menu_, 0);
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(enabled->isEnabled());
    SetChecked(disabled, true);
    EXPECT_TRUE(disabled->isChecked());
}

TEST_F(RadioItemsTest, FreedItemsLeaveTheGroupAndNewItemsJoinIt) {
    QAction* kept = Radio(&menu_, 1);
    // The second round repeats the build after a deletion, showing that the surviving group still
    // takes new items.
    for (int round = 0; round < 2; ++round) {
        std::vector<QAction*> built = {Radio(&menu_, 1), Radio(&menu_, 1)};
        SetChecked(built[1], true);
        EXPECT_FALSE(kept->isChecked());
        for (QAction* item : built) {
            // Deleting a QAction also takes it out of its group. One of these two carries the
            // mark, so the group must cope with losing its marked item.
            delete item;
        }
        EXPECT_EQ(RadioGroup(&menu_, 1)->actions(), QList<QAction*>({kept}));
        SetChecked(kept, true);
        EXPECT_TRUE(kept->isChecked());
    }
    // Both rounds and the kept item share one group object; a second one would mean that new items
    // no longer exclude the old.
    EXPECT_EQ(menu_.findChildren<QActionGroup*>().size(), 1);
}

}  // namespace
}  // namespace tarnel::controls
