/*
 * Tells clicks from double clicks through pressed_, which a left press sets and a left release
 * clears.
 */
#include "controls/LinkLabel.h"

#include <QMouseEvent>

#include <utility>

namespace tarnel::controls {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left is held cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && std::exchange(pressed_, false) &&
        rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The release that ends the double click then emits no Clicked.
    pressed_ = false;
    event->accept();
    if (event->button() == Qt::LeftButton) {
        emit DoubleClicked();
    }
}

}  // namespace tarnel::controls
