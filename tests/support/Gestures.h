#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace tarnel::test {

// Mouse input goes in at the window, as the system delivers it, so that Qt itself routes it to
// the widget under the pointer, grabs it on a press and turns two quick clicks into a double
// click.
enum class Gesture { Click, DoubleClick, RightClick, RightDoubleClick, PressInReleaseOutside };

// Performs the gesture on target, which must be in a shown window; a release outside lands
// just above the target's right end.
inline void Perform(Gesture gesture, QWidget* target) {
    QWindow* window = target->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint inside = target->mapTo(target->window(), target->rect().center());
    const QPoint outside = target->mapTo(target->window(), QPoint(target->width() + 20, -4));
    switch (gesture) {
        case Gesture::Click:
            QTest::mouseClick(window, Qt::LeftButton, {}, inside);
            break;
        case Gesture::DoubleClick:
            QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
            break;
        case Gesture::RightClick:
            QTest::mouseClick(window, Qt::RightButton, {}, inside);
            break;
        case Gesture::RightDoubleClick:
            QTest::mouseDClick(window, Qt::RightButton, {}, inside);
            break;
        case Gesture::PressInReleaseOutside:
            QTest::mousePress(window, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
            break;
    }
}

}  // namespace tarnel::test
