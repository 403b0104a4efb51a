/*
 * Drives a tracker that reports the status tip under the pointer, and checks the outcome for
 * widgets, menu items and Qt's own tip events. Pointer moves go to the native window and so take
 * the normal event path; the tracker answers with HintChanged, whose last value ShownHint keeps.
 * Hints that change without a pointer move are picked up when the event dispatcher is about to
 * wait. A window or menu must be shown before the pointer is moved over it.
 */
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/HintTracker.h"
#include "controls/SpinEdit.h"

namespace tarnel::controls {
namespace {

// Moves the pointer over the middle of target the way the window system does, through its window.
void MoveOver(QWidget* target, QPoint offset = QPoint()) {
    // windowHandle() is null until the window has become native, which show() in the fixture sees
    // to. The point is converted because the event carries window coordinates.
    QWidget* window = target->window();
    const QPoint local = target->rect().center() + offset;
    QTest::mouseMove(window->windowHandle(), target->mapTo(window, local));
}

// What a status bar connected to the tracker shows: the last hint it reported, "" before any.
class ShownHint {
  public:
    // Using context_ as receiver ends the connection when this object dies, so the lambda can't
    // write through a dangling this.
    explicit ShownHint(HintTracker& tracker) {
        QObject::connect(&tracker, &HintTracker::HintChanged, &context_,
                         [this](const QString& hint) { text_ = hint; });
    }
    const QString& Text() const { return text_; }

  private:
    QObject context_;
    QString text_;
};

// window
// ├─ panel, hint "Panel"
// │  ├─ selector: hint "Macro Selector", disabled
// │  └─ plain: no hint
// ├─ bare: no hint, and no parent with one
// └─ spin: hint "Hotkey Page Selector"; the pointer is over its inner line edit
class HintTrackerTest : public ::testing::Test {
  protected:
    HintTrackerTest() {
        window_.resize(400, 300);
        auto* panel = new QWidget(&window_);
        panel->setGeometry(0, 0, 200, 200);
        panel->setStatusTip("Panel");
        selector_ = new QLineEdit(panel);
        selector_->setGeometry(10, 10, 80, 20);
        selector_->setStatusTip("Macro Selector");
        selector_->setEnabled(false);
        plain_ = new QLineEdit(panel);
        plain_->setGeometry(10, 50, 80, 20);
        bare_ = new QLineEdit(&window_);
        bare_->setGeometry(250, 10, 80, 20);
        spin_ = new SpinEdit(&window_);
        spin_->setGeometry(250, 100, 60, 24);
        spin_->setStatusTip("Hotkey Page Selector");
        window_.show();
    }

    QWidget window_;
    QLineEdit* selector_;
    QLineEdit* plain_;
    QLineEdit* bare_;
    SpinEdit* spin_;
};

TEST_F(HintTrackerTest, ShowsTheHintOfTheControlUnderThePointerOrOfItsNearestParent) {
    HintTracker tracker;
    ShownHint shown(tracker);
    const struct {
        QWidget* over;
        const char* hint;
    } cases[] = {
        {selector_, "Macro Selector"},  // disabled controls count
        {plain_, "Panel"},
        {bare_, ""},
        {spin_, "Hotkey Page Selector"},
        {selector_, "Macro Selector"},
    };
    for (const auto& c : cases) {
        MoveOver(c.over);
        EXPECT_EQ(shown.Text(), c.hint) << c.over->metaObject()->className();
    }
}

TEST_F(HintTrackerTest, ReportsAHintOnlyWhenItChanges) {
    HintTracker tracker;
    QSignalSpy changes(&tracker, &HintTracker::HintChanged);
    MoveOver(selector_);
    MoveOver(selector_, QPoint(5, 0));
    MoveOver(plain_);
    // The panel's middle is near (100, 100); 60 lower is clear of both line edits, the lower of
    // which ends at about y = 70.
    MoveOver(plain_->parentWidget(), QPoint(0, 60));  // the panel itself: still "Panel"
    MoveOver(bare_);
    // Five moves but three changes: the second stays on the selector, and the fourth finds "Panel"
    // again. The assert guards the at() calls below.
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(0).at(0).toString(), "Macro Selector");
    EXPECT_EQ(changes.at(1).at(0).toString(), "Panel");
    EXPECT_EQ(changes.at(2).at(0).toString(), "");
}

TEST_F(HintTrackerTest, AHintThatChangesUnderARestingPointerShowsWhenTheApplicationIdles) {
    HintTracker tracker;
    ShownHint shown(tracker);
    MoveOver(spin_);
    spin_->setStatusTip("Hotkey #11");
    // Stands in for the application going idle, since the dispatcher emits this signal before it
    // waits for events. The new tip came with no pointer move to prompt a check.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_EQ(shown.Text(), "Hotkey #11");
}

TEST_F(HintTrackerTest, LeavingTheWindowClearsTheHint) {
    HintTracker tracker;
    ShownHint shown(tracker);
    MoveOver(selector_);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window_, &leave);
    EXPECT_EQ(shown.Text(), "");
}

TEST(HintTrackerMenuTest, ShowsTheHintOfTheMenuItemUnderThePointerDisabledOrNot) {
    QMenu menu;
    QAction* punch = menu.addAction("Dragon Punch/Tail Rake");
    punch->setStatusTip("Iksar get Tail Rake, everyone else gets Dragon Punch");
    punch->setEnabled(false);
    QAction* kick = menu.addAction("Kick");
    // popup() returns at once, where exec() would block. The menu is its own window, so the action
    // rectangles need no mapping.
    menu.popup(QPoint(20, 20));
    HintTracker tracker;
    ShownHint shown(tracker);

    QTest::mouseMove(menu.windowHandle(), menu.actionGeometry(punch).center());
    EXPECT_EQ(shown.Text(), "Iksar get Tail Rake, everyone else gets Dragon Punch");
    QTest::mouseMove(menu.windowHandle(), menu.actionGeometry(kick).center());
    EXPECT_EQ(shown.Text(), "");
    QTest::mouseMove(menu.windowHandle(), menu.actionGeometry(punch).center());
    // Closing the menu isn't a pointer move, yet the hint has to be gone once the idle signal has
    // been sent.
    menu.close();
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_EQ(shown.Text(), "");
}

TEST(HintTrackerStatusTipTest, QtsOwnStatusTipsDoNotReachTheStatusBarWhileATrackerExists) {
    QMainWindow window;
    // The first call creates the bar; without one the window has nowhere to show a tip.
    window.statusBar();
    QStatusTipEvent tip("from Qt");
    {
        HintTracker tracker;
        QApplication::sendEvent(&window, &tip);
        EXPECT_EQ(window.statusBar()->currentMessage(), "");
    }
    // The tracker's scope has ended, so the same event now reaches the bar.
    QApplication::sendEvent(&window, &tip);
    EXPECT_EQ(window.statusBar()->currentMessage(), "from Qt");
}

}  // namespace
}  // namespace tarnel::controls
