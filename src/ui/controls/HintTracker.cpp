/*
 * Turns the mouse position into one hint text for the whole application. The application-wide
 * event filter records the widget under the pointer and the position inside it, Refresh works out
 * a text from these two, and SetHint announces it.
 */
#include "controls/HintTracker.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace tarnel::controls {

HintTracker::HintTracker(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &HintTracker::Refresh);
    }
}

HintTracker::~HintTracker() {
    qApp->removeEventFilter(this);
}

QString HintTracker::HintOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty()) {
            return w->statusTip();
        }
        // The window's own tip has been tried by now; going on would lend a dialog the hint of the
        // window that owns it.
        if (w->isWindow()) {
            break;
        }
    }
    return QString();
}

void HintTracker::Refresh() {
    QString hint;
    // A widget hidden or destroyed since the last move gives an empty hint; the QPointer turns
    // null by itself on destruction.
    if (under_mouse_ && under_mouse_->isVisible()) {
        if (const auto* menu = qobject_cast<const QMenu*>(under_mouse_.data())) {
            if (const QAction* item = menu->actionAt(position_)) {
                hint = item->statusTip();
            }
        } else {
            hint = HintOf(under_mouse_);
        }
    }
    SetHint(hint);
}

void HintTracker::SetHint(const QString& hint) {
    if (hint != hint_) {
        // Stored before the signal, so a slot that calls Refresh again compares with the new hint
        // and does not emit it twice.
        hint_ = hint;
        emit HintChanged(hint_);
    }
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::StatusTip:
            return true;
        case QEvent::MouseMove:
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
                QWidget* target = widget->childAt(position);
                if (target != nullptr) {
                    // The position must follow the target, since Refresh hands it to
                    // QMenu::actionAt: with a child at (10, 20), the point (15, 26) becomes (5,
                    // 6).
                    position = target->mapFrom(widget, position);
                } else {
                    target = widget;
                }
                under_mouse_ = target;
                position_ = position;
                Refresh();
            }
            break;
        case QEvent::Leave:
            // The pointer has left a window: no control is under it any more.
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget != nullptr && widget->isWindow()) {
                under_mouse_ = nullptr;
                Refresh();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarnel::controls
