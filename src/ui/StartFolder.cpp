#include "ui/StartFolder.h"

#include <QFileInfo>

namespace tarnel::ui {

QString DialogStartFolder(const StartPlaces& places) {
    const QFileInfo program(places.ProgramFolder);
    for (const QString& candidate :
         {places.LastUsed, places.GameFolder, places.Documents, places.Home}) {
        if (candidate.isEmpty()) {
            continue;
        }
        const QFileInfo folder(candidate);
        // Compared as the system names them, so that another spelling of the program's folder
        // (a link, a trailing separator, other letter case on Windows) is caught too.
        if (folder.isDir() && (places.ProgramFolder.isEmpty() || folder != program)) {
            return candidate;
        }
    }
    return {};
}

}  // namespace tarnel::ui
