/*
 * Checks which mouse input makes a LinkLabel emit Clicked and DoubleClicked, and that none of the
 * played gestures reaches the widget behind it. The fixture puts the label inside a parent that
 * counts mouse events. One test plays gestures on the shown window through the shared helper, the
 * other builds the raw events itself and sends them straight to the label. Signal spies count what
 * comes out.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <vector>

#include <gtest/gtest.h>

#include "Gestures.h"
#include "controls/LinkLabel.h"

namespace tarnel::controls {
namespace {

using tarnel::test::Gesture;

// Counts what reaches the label's parent.
class Parent : public QWidget {
  public:
    int mouseEvents = 0;

  protected:
    // Qt passes a mouse event that a child ignores on to its parent, so a count above zero means
    // the label let one through.
    void mousePressEvent(QMouseEvent*) override { ++mouseEvents; }
    void mouseReleaseEvent(QMouseEvent*) override { ++mouseEvents; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++mouseEvents; }
};

class LinkLabelTest : public ::testing::Test {
  protected:
    LinkLabelTest() {
        window_.resize(300, 120);
        label_ = new LinkLabel(&window_);
        label_->setText("https://tarnel.example.org/");
        label_->setGeometry(20, 40, 180, 16);
    }

    // A failed ASSERT returns from the enclosing function, which therefore has to be void.
    void Show() {
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    void Perform(Gesture gesture) { tarnel::test::Perform(gesture, label_); }

    Parent window_;
    LinkLabel* label_ = nullptr;
};

TEST_F(LinkLabelTest, ReportsLeftClicksAndLeftDoubleClicksOnTheLabel) {
    struct Case {
        const char* what;
        std::vector<Gesture> gestures;
        int clicks;
        int doubleClicks;
    };
    const Case cases[] = {
        {"click", {Gesture::Click}, 1, 0},
        // The second press of a double click is not a click.
        {"double click", {Gesture::DoubleClick}, 1, 1},
        {"two clicks too far apart", {Gesture::Click, Gesture::Click}, 2, 0},
        {"right click", {Gesture::RightClick}, 0, 0},
        {"right double click", {Gesture::RightDoubleClick}, 0, 0},
        {"press, then release off the label", {Gesture::PressInReleaseOutside}, 0, 0},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The spies are new for each case, so the signal counts start at zero, while mouseEvents
        // runs on through the whole table and must stay zero throughout.
        QSignalSpy clicked(label_, &LinkLabel::Clicked);
        QSignalSpy doubleClicked(label_, &LinkLabel::DoubleClicked);
        for (const Gesture gesture : c.gestures) {
            Perform(gesture);
        }
        EXPECT_EQ(clicked.size(), c.clicks);
        EXPECT_EQ(doubleClicked.size(), c.doubleClicks);
        EXPECT_EQ(window_.mouseEvents, 0) << "the label keeps its mouse events";
    }
}

// Some window systems deliver the second press of a double click as a press followed by the
// double click; that press starts no click either.
TEST_F(LinkLabelTest, ASecondPressBeforeTheDoubleClickStartsNoClick) {
    QSignalSpy clicked(label_, &LinkLabel::Clicked);
    QSignalSpy doubleClicked(label_, &LinkLabel::DoubleClicked);
    const QPointF at = label_->rect().center();
    const QPointF global = label_->mapToGlobal(at);
    // The buttons argument is the state after the event, as Qt reports it: the left button is
    // included on a press and already gone on a release.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(label_, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // The first press and release already made the one click expected below; this press, the
    // double click and the last release must add only the DoubleClicked.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(doubleClicked.size(), 1);
}

}  // namespace
}  // namespace tarnel::controls
