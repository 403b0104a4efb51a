#pragma once

#include <QString>

#include <optional>

#include "controls/Dialogs.h"

class QWidget;

namespace tarnel::controls {

// What the system's own file dialog did: nothing where there is none to show (not Windows, or
// not Qt's windows platform), else the path chosen, or nothing for Cancel.
struct SystemDialogRun {
    bool Shown = false;
    std::optional<QString> Chosen{};
};

// Runs the system's own file dialog with every setting of dialog, owned by parent's window as
// the system's own programs own theirs: the system disables that window while the dialog shows
// and enables it again before the dialog goes, so that a window manager hands the keyboard back
// to it. Qt's file dialog disables the window itself and enables it only after the system's
// dialog has gone, and under Wine on X with a window manager the keyboard is then lost.
SystemDialogRun RunSystemFileDialog(const FileDialog& dialog, QWidget* parent);

}  // namespace tarnel::controls
