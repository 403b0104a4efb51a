/*
 * Checks that a menu entry can be enabled or disabled through either object that stands for it. Qt
 * represents a submenu by a QMenu and by the QAction showing it in the parent menu, and
 * SetItemEnabled keeps the two in step whichever one it is given, while the items inside keep
 * their own state.
 */
#include <QAction>
#include <QMenu>
#include <QObject>

#include <gtest/gtest.h>

#include "controls/ItemEnabled.h"

namespace tarnel::controls {
namespace {

// A menu with a plain item and a submenu holding one item.
class ItemEnabledTest : public ::testing::Test {
  protected:
    ItemEnabledTest() {
        plain_ = menu_.addAction("Plain");
        submenu_ = menu_.addMenu("Submenu");
        inner_ = submenu_->addAction("Inner");
    }

    QMenu menu_;
    QAction* plain_ = nullptr;
    QMenu* submenu_ = nullptr;
    QAction* inner_ = nullptr;
};

TEST_F(ItemEnabledTest, ASubmenuItemAndItsMenuChangeTogetherWhicheverIsGiven) {
    struct Case {
        const char* what;
        // Both functions start from the same submenu, so the two cases differ just in which of its
        // objects is passed.
        QObject* (*given)(QMenu* submenu);
    };
    const Case cases[] = {
        {"the submenu", [](QMenu* submenu) -> QObject* { return submenu; }},
        {"its item", [](QMenu* submenu) -> QObject* { return submenu->menuAction(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QObject* item = c.given(submenu_);
        SetItemEnabled(item, false);
        EXPECT_FALSE(submenu_->menuAction()->isEnabled());
        EXPECT_FALSE(submenu_->isEnabled());
        SetItemEnabled(item, true);
        EXPECT_TRUE(submenu_->menuAction()->isEnabled());
        EXPECT_TRUE(submenu_->isEnabled()) << "its items would show greyed";
        EXPECT_TRUE(inner_->isEnabled()) << "the items inside keep their own state";
        EXPECT_TRUE(plain_->isEnabled());
    }
}

TEST_F(ItemEnabledTest, APlainItemChangesAloneAndOtherObjectsAreLeftAlone) {
    SetItemEnabled(plain_, false);
    EXPECT_FALSE(plain_->isEnabled());
    EXPECT_TRUE(submenu_->isEnabled());
    EXPECT_TRUE(submenu_->menuAction()->isEnabled());
    SetItemEnabled(plain_, true);
    EXPECT_TRUE(plain_->isEnabled());

    QObject other;
    // Neither an action nor a menu, and then null: both are accepted and leave the menu as it was.
    SetItemEnabled(&other, false);
    SetItemEnabled(nullptr, false);
    EXPECT_TRUE(plain_->isEnabled());
    EXPECT_TRUE(submenu_->isEnabled());
}

}  // namespace
}  // namespace tarnel::controls
