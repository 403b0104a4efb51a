#include "controls/OnScreen.h"

#include <QEvent>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace tarnel::controls {

namespace {

// Fits its window when shown and whenever the frame's size differs from the one it last fitted.
class FullyVisible : public QObject {
  public:
    explicit FullyVisible(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
                case QEvent::Show:
                    // Before the window is mapped, so that it appears in its place. A dialog
                    // places itself after this (it centres itself unless it has been moved),
                    // and is fitted again once it has.
                    Fit(KeepMovedState);
                    break;
                case QEvent::ShowToParent:
                    Fit();
                    break;
                case QEvent::Move:
                case QEvent::Resize:
                    if (window_->isVisible() && window_->frameGeometry().size() != fitted_) {
                        Fit();
                    }
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static constexpr bool KeepMovedState = true;

    void Fit(bool keepMovedState = false) {
        const QRect frame = window_->frameGeometry();
        fitted_ = frame.size();
        const QScreen* screen = window_->screen();
        if (screen == nullptr) {
            return;
        }
        const QPoint place = FullyVisiblePosition(frame, screen->availableGeometry());
        if (place != frame.topLeft()) {
            const bool moved = window_->testAttribute(Qt::WA_Moved);
            window_->move(place);  // a window's position is its frame's
            if (keepMovedState) {
                window_->setAttribute(Qt::WA_Moved, moved);
            }
        }
    }

    QWidget* window_;
    QSize fitted_;
};

int Within(int start, int length, int areaStart, int areaLength) {
    return std::max(std::min(start, areaStart + areaLength - length), areaStart);
}

}  // namespace

QPoint FullyVisiblePosition(const QRect& frame, const QRect& available) {
    return {Within(frame.x(), frame.width(), available.x(), available.width()),
            Within(frame.y(), frame.height(), available.y(), available.height())};
}

void KeepFullyVisible(QWidget* window) {
    new FullyVisible(window);
}

}  // namespace tarnel::controls
