#pragma once

#include <QIcon>

namespace tarnel::ui {

// The program's icon at every size we draw it, from the resources: the 32-pixel, 16-colour
// image (":/tarnel/icon32.png", also shown in the About box) and smoothed larger renderings,
// so that task bars and window switchers need not scale it up.
QIcon ProgramIcon();

}  // namespace tarnel::ui
