#include "controls/SystemFileDialog.h"

namespace tarnel::controls {

// Qt's own dialog serves here, or the one Qt's platform theme brings.
SystemDialogRun RunSystemFileDialog(const FileDialog&, QWidget*) {
    return {};
}

}  // namespace tarnel::controls
