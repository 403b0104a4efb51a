/*
 * Collects the resource images into one QIcon, from which Qt picks by requested size.
 */
#include "ui/ProgramIcon.h"

#include <QString>

namespace tarnel::ui {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/tarnel/icon%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace tarnel::ui
