/*
 * Checks the arithmetic that fits a frame into a screen area, then the behaviour that applies it
 * to real windows. The first test works on plain rectangles and needs no window. The others
 * install KeepFullyVisible before the window is shown, place it near the bottom right corner of
 * the available area, and compare its frame with that area after showing, moving or growing it.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/OnScreen.h"

namespace tarnel::controls {
namespace {

TEST(FullyVisiblePositionTest, MovesTheFrameTheLeastWayIntoTheArea) {
    // An area below a 30-pixel panel, as a desktop's available area often is.
    const QRect area(0, 30, 640, 482);
    // The area spans x 0 to 640 and y 30 to 512, so a 300 by 200 frame fits up to (340, 312). The
    // 523 by 330 frame ends at 640 - 523 = 117 and 512 - 330 = 182. A frame larger than the area
    // keeps its top left corner visible.
    const struct {
        const char* what;
        QRect frame;
        QPoint expected;
    } cases[] = {
        {"fits", {184, 109, 300, 200}, {184, 109}},
        {"fits exactly", {340, 312, 300, 200}, {340, 312}},
        {"one pixel past the right", {341, 109, 300, 200}, {340, 109}},
        {"past the right and the bottom", {368, 400, 523, 330}, {117, 182}},
        {"above the area", {100, 10, 300, 200}, {100, 30}},
        {"left of the screen", {-50, 100, 300, 200}, {0, 100}},
        {"wider and taller than the area", {200, 100, 700, 600}, {0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FullyVisiblePosition(c.frame, area), c.expected);
    }
    EXPECT_EQ(FullyVisiblePosition({1300, 109, 300, 200}, QRect(1280, 0, 1024, 768)),
              QPoint(1300, 109))
        << "a second screen's area starts where the first ends";
    // This area ends at x = 1280 + 1024 = 2304, so the frame moves back to 2304 - 300 = 2004; y
    // already fits and stays.
    EXPECT_EQ(FullyVisiblePosition({2200, 109, 300, 200}, QRect(1280, 0, 1024, 768)),
              QPoint(2004, 109));
}

TEST(KeepFullyVisibleTest, AWindowShownPartlyOffTheScreenMovesOnWithoutResizing) {
    QWidget window;
    window.setFixedSize(300, 200);
    KeepFullyVisible(&window);
    const QRect area = window.screen()->availableGeometry();
    // Only about 100 by 50 pixels of the 300 by 200 window are on the screen here.
    const QPoint offScreen = area.bottomRight() - QPoint(100, 50);
    window.move(offScreen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "moved on";
    EXPECT_EQ(window.size(), QSize(300, 200));
    // Touching both edges proves the shortest move; a window that was centred, say, would pass the
    // containment check but fail this one.
    EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight()) << "the least way";

    // The player may put it partly off the screen; it stays there until shown again.
    window.move(offScreen);
    // Pending events run first, so that a correction made in answer to the move would show up in
    // the position checked next.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), offScreen);
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(area.contains(window.frameGeometry()));

    // Where it fits it keeps its place.
    window.hide();
    const QPoint inside = area.topLeft() + QPoint(20, 10);
    window.move(inside);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.pos(), inside);
}

// A window that grows while shown, as a dialog may to show a longer list, is moved on too.
TEST(KeepFullyVisibleTest, AWindowThatGrowsWhileShownMovesOnWithoutResizing) {
    QWidget window;
    window.resize(300, 200);
    KeepFullyVisible(&window);
    const QRect area = window.screen()->availableGeometry();
    // Leaves 350 by 250 pixels to the corner: enough for the window at 300 by 200, too little once
    // it grows to 400 by 300.
    const QPoint nearTheCorner = area.bottomRight() - QPoint(350, 250);
    window.move(nearTheCorner);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.pos(), nearTheCorner) << "it fits";

    window.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "moved on";
    EXPECT_EQ(window.size(), QSize(400, 300));
    EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight()) << "the least way";
}

}  // namespace
}  // namespace tarnel::controls
