#pragma once

#include <QToolButton>

class QImage;

namespace tarnel::controls {

// A button that never takes the keyboard focus, so clicking it leaves the focus in the field the
// user was editing, and is never a tab stop. A mnemonic in its caption ("&Color") still clicks
// it. Its tag is set with SetTag. A drop-down button shows Qt's down arrow: setArrowType
// (Qt::DownArrow), which a .ui file can set as the arrowType property.
class SpeedButton : public QToolButton {
    Q_OBJECT

  public:
    explicit SpeedButton(QWidget* parent = nullptr);

    // glyph holds two images of equal width side by side: the normal one, then the one shown
    // while the button is disabled. The images stand beside the caption.
    void SetGlyph(const QImage& glyph);
};

}  // namespace tarnel::controls
