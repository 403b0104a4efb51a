#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tarnel::controls {

// Where a window's frame goes so that it lies wholly in the available area: where it is, when
// it fits; otherwise moved the least way that does. A frame larger than the area keeps its top
// left corner, title bar and menu, in the area.
QPoint FullyVisiblePosition(const QRect& frame, const QRect& available);

// Keeps window wholly on the available area of its screen without resizing it, as the form
// toolkit's MakeFullyVisible does: when it is shown, and when its frame changes size (a window
// manager adds its frame after the window is first shown). A window the user moves partly off
// the screen stays where it is put.
void KeepFullyVisible(QWidget* window);

}  // namespace tarnel::controls
