/*
 * Sets up a tool button that refuses focus and cuts its normal and disabled icons from one image.
 */
#include "controls/SpeedButton.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace tarnel::controls {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::SetGlyph(const QImage& glyph) {
    // A 32x16 glyph gives two 16x16 halves; with an odd width the last column is dropped.
    const int width = glyph.width() / 2;
    const QRect normal(0, 0, width, glyph.height());
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(glyph.copy(normal)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(glyph.copy(normal.translated(width, 0))), QIcon::Disabled);
    setIcon(icon);
    setIconSize(normal.size());
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

}  // namespace tarnel::controls
