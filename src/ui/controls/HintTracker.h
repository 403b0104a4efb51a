#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

namespace tarnel::controls {

// Keeps the application's current hint: the hint of the control under the mouse pointer or, when
// it has none, of its nearest parent that has one, or of the menu item under the pointer.
// Disabled controls count too, which is why this watches mouse moves for the whole application
// rather than Qt's hover events, which disabled widgets never get. A hint is a widget's or an
// action's statusTip; nothing here shows tooltips.
//
// While a tracker exists it is the only source of status-bar hints: it consumes Qt's own
// status-tip events, which would otherwise show and clear texts of their own.
class HintTracker : public QObject {
    Q_OBJECT

  public:
    explicit HintTracker(QObject* parent = nullptr);
    ~HintTracker() override;

    // The widget's own hint, else that of its nearest parent with one, stopping at its window.
    static QString HintOf(const QWidget* widget);

    // Works the hint out again for where the mouse was last seen. Runs whenever the application
    // is about to wait for events, so a hint that changes under a resting pointer shows.
    void Refresh();

  signals:
    // The current hint has changed; fired only when it differs from the one before.
    void HintChanged(const QString& hint);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetHint(const QString& hint);

    QPointer<QWidget> under_mouse_;
    QPoint position_;  // in under_mouse_'s coordinates
    QString hint_;
};

}  // namespace tarnel::controls
