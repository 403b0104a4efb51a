/*
 * Checks the numeric tags kept on menus, menu actions and buttons, how a tag is compared with an
 * unsigned code, and how a menu tree is searched by tag. The search tests share a fixture that
 * builds a new tree for each test. Items there are told apart by object name, because tags can
 * repeat and captions carry an "&". The walk, the search by rule and the search by code are all
 * held to the same depth-first order.
 */
#include <QAction>
#include <QMenu>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

#include "controls/SpeedButton.h"
#include "controls/Tag.h"

namespace tarnel::controls {
namespace {

TEST(TagTest, EveryKindOfComponentKeepsItsTag) {
    QMenu menu;
    QAction* item = menu.addAction("Item");
    SpeedButton button;
    // A component that was never given a tag reads as 0, the same as one tagged 0.
    EXPECT_EQ(Tag(item), 0);
    EXPECT_EQ(Tag(&button), 0);

    // The last two values need all 64 bits: cut to a signed 32-bit number, 0xFFFFFFFF would come
    // back as -1.
    const qint64 values[] = {7,     -1,           0x04000000 + 119 * 256,
                             65535, 0xFFFFFFFFLL, std::numeric_limits<qint64>::min()};
    for (const qint64 value : values) {
        SetTag(item, value);
        SetTag(&button, value);
        SetTag(&menu, value);
        EXPECT_EQ(Tag(item), value);
        EXPECT_EQ(Tag(&button), value);
        EXPECT_EQ(Tag(&menu), value);
    }
}

TEST(TagTest, ATagSetAsAPropertyByAWindowDescriptionReadsBack) {
    SpeedButton button;
    // Tag() reads the property of this name, and must also accept it when it holds a plain int.
    button.setProperty("tag", 9);
    EXPECT_EQ(Tag(&button), 9);
}

TEST(TagTest, ATagMatchesACodeOnlyWhenNotNegativeAndEqual) {
    const struct {
        qint64 tag;
        quint32 code;
        bool matches;
    } cases[] = {
        {1, 1, true},
        {65535, 65535, true},
        {0, 0, true},
        {0x05000400, 0x05000400, true},
        {0x05000400, 0x05000401, false},
        // A signed 32-bit tag with the top bit set is negative: it never equals a code.
        {-1, 0xFFFFFFFFu, false},
        {std::numeric_limits<qint32>::min(), 0x80000000u, false},
        {0xFFFFFFFFLL, 0xFFFFFFFFu, true},
        {65535, 0, false},
    };
    // The comparison must not narrow the tag: -1 and 0xFFFFFFFF share their low 32 bits, yet just
    // the second, positive as a 64-bit number, equals the code 0xFFFFFFFF.
    for (const auto& c : cases) {
        EXPECT_EQ(TagMatchesCode(c.tag, c.code), c.matches) << c.tag << " " << c.code;
    }
}

// Top
// ├─ A (tag 10)
// │  ├─ A1 (tag 11)
// │  │  ├─ A1a (tag 12)
// │  │  │  └─ A1a-deep (tag 99), a fourth level
// │  │  └─ A1b (tag 13)
// │  └─ A2 (tag 14)
// ├─ separator (tag 0)
// └─ B (tag 20)
//    └─ B1 (tag 12)
class MenuWalkTest : public ::testing::Test {
  protected:
    // The order of these calls is the menu order the walk is checked against. B1 repeats A1a's tag
    // 12 to show which match wins, and A1a-deep sits one level below the walk's reach.
    MenuWalkTest() {
        QMenu* a = Add(&top_, "A", 10);
        QMenu* a1 = Add(a, "A1", 11);
        QMenu* a1a = Add(a1, "A1a", 12);
        Item(a1a, "A1a-deep", 99);
        Item(a1, "A1b", 13);
        Item(a, "A2", 14);
        // Gets no tag, so it reads as 0 and is what a search for code 0 finds.
        QAction* separator = top_.addSeparator();
        SetCaption(separator, "-");
        separator->setObjectName("separator");
        QMenu* b = Add(&top_, "B", 20);
        Item(b, "B1", 12);
    }

    QMenu* Add(QMenu* parent, const QString& name, qint64 tag) {
        QMenu* sub = parent->addMenu("&" + name);
        // Name and tag go on the submenu's action, not on the QMenu, because the walk hands out
        // actions.
        sub->menuAction()->setObjectName(name);
        SetTag(sub->menuAction(), tag);
        return sub;
    }

    void Item(QMenu* parent, const QString& name, qint64 tag) {
        QAction* item = parent->addAction("&" + name);
        item->setObjectName(name);
        SetTag(item, tag);
    }

    QMenu top_;
};

TEST_F(MenuWalkTest, VisitsThreeLevelsDepthFirstInMenuOrder) {
    QStringList visited;
    ForEachMenuItem(top_, [&](QAction* item) { visited.append(item->objectName()); });
    // A submenu's head comes before its children, and the separator is visited like any other
    // item.
    EXPECT_EQ(visited, QStringList({"A", "A1", "A1a", "A1b", "A2", "separator", "B", "B1"}));
}

TEST_F(MenuWalkTest, FindsTheFirstMatchOfTheWalkWithItsCaptionAsStored) {
    const struct {
        quint32 code;
        const char* name;
        const char* caption;
    } cases[] = {
        {10, "A", "&A"},      // a submenu head matches before its children
        {12, "A1a", "&A1a"},  // the nested item comes before a later top-level branch
        {13, "A1b", "&A1b"}, {14, "A2", "&A2"}, {0, "separator", "-"}, {20, "B", "&B"},
    };
    for (const auto& c : cases) {
        const QAction* found = FindItemWithCode(top_, c.code);
        // Stops here on a failed search, since the checks below dereference the result.
        ASSERT_NE(found, nullptr) << c.code;
        EXPECT_EQ(found->objectName(), c.name);
        EXPECT_EQ(Caption(found), c.caption);
    }
}

TEST_F(MenuWalkTest, ASeparatorKeepsItsCaptionOutOfTheTextItsLineIsDrawnWith) {
    // A separator's caption is kept apart from its text, which must stay empty; for an ordinary
    // item, as below, SetCaption changes the text itself.
    const QAction* separator = top_.findChild<QAction*>("separator");
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(Caption(separator), "-");
    EXPECT_TRUE(separator->text().isEmpty()) << "a style draws a separator's text beside its line";
    QAction item("&Plain");
    SetCaption(&item, "&Other");
    EXPECT_EQ(item.text(), "&Other");
    EXPECT_EQ(Caption(&item), "&Other");
}

TEST_F(MenuWalkTest, ItemsBelowTheThirdLevelAndUnknownCodesAreNotFound) {
    // Tag 99 does exist, on the fourth level; 12345 is nowhere in the tree. Both searches end in a
    // null pointer.
    EXPECT_EQ(FindItemWithCode(top_, 99), nullptr);
    EXPECT_EQ(FindItemWithCode(top_, 12345), nullptr);
}

TEST_F(MenuWalkTest, FindMenuItemTakesAnyRule) {
    // A1b (13) and A2 (14) both satisfy the rule, and A1b comes first in the walk.
    const QAction* found =
        FindMenuItem(top_, [](const QAction* item) { return Tag(item) > 12 && Tag(item) < 20; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectName(), "A1b");
}

TEST_F(MenuWalkTest, HiddenAndDisabledItemsAreFoundToo) {
    QAction* hidden = top_.findChild<QAction*>("A2");
    ASSERT_NE(hidden, nullptr);
    // The search goes by tag alone, so an item's visible or enabled state must not affect it.
    hidden->setVisible(false);
    hidden->setEnabled(false);
    EXPECT_EQ(FindItemWithCode(top_, 14), hidden);
}

}  // namespace
}  // namespace tarnel::controls
