/*
 * Checks that a SpeedButton stays out of keyboard focus and that it splits its glyph into an
 * enabled and a disabled image. The first test clicks and tabs in a real window with a field on
 * either side, the second reads the pixels of the resulting icon.
 */
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/Edit.h"
#include "controls/SpeedButton.h"

namespace tarnel::controls {
namespace {

TEST(SpeedButtonTest, ClickingLeavesTheFocusInTheFieldAndTabbingPassesTheButtonBy) {
    QWidget window;
    auto* first = new Edit(&window);
    auto* button = new SpeedButton(&window);
    auto* second = new Edit(&window);
    first->setGeometry(0, 0, 80, 20);
    button->setGeometry(80, 0, 17, 21);
    second->setGeometry(100, 0, 80, 20);
    window.show();
    // Widgets get keyboard focus only in the active window, so this comes before the focus checks.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QSignalSpy clicks(button, &SpeedButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(first->hasFocus());
    // Tab order follows creation order, with the button between the fields; landing on the second
    // proves it was skipped.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
}

TEST(SpeedButtonTest, TheGlyphsTwoImagesShowWhileEnabledAndWhileDisabled) {
    // Two 16 by 16 images side by side: a red square on the left and the same square in gray,
    // shifted by 16, on the right.
    QImage glyph(32, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y) {
        for (int x = 4; x < 12; ++x) {
            glyph.setPixelColor(x, y, Qt::red);
            glyph.setPixelColor(16 + x, y, Qt::gray);
        }
    }
    SpeedButton button;
    button.setText("&Color");
    button.SetGlyph(glyph);

    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    const QImage normal = button.icon().pixmap(QSize(16, 16), QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    // Pixel (8, 8) lies inside the square, which covers 4 to 11; (1, 1) lies in the transparent
    // margin.
    EXPECT_EQ(normal.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(disabled.pixelColor(8, 8), QColor(Qt::gray));
    EXPECT_EQ(normal.pixelColor(1, 1).alpha(), 0);
}

}  // namespace
}  // namespace tarnel::controls
