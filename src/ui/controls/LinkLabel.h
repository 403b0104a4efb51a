#pragma once

#include <QLabel>

namespace tarnel::controls {

// A label that reports mouse clicks as signals, as a link does. Clicked: a left press and its
// release on the label; the second press of a double click starts no click. DoubleClicked: a left
// double click. The label takes every mouse press, release and double click for itself, so none of
// them reaches its parent.
class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent = nullptr);

  signals:
    void Clicked();
    void DoubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;  // a left press whose release, on the label, is a click
};

}  // namespace tarnel::controls
