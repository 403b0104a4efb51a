/*
 * Connects the version store to the window: finds its folder, keeps a version before a save,
 * offers versions as copy sources and copies parts from them. Keeping, listing and recognising a
 * version each ask HistoryFolder, so they work on the same place. A failure reported as a status
 * becomes a message box here, while exceptions pass through to the caller.
 */
#include "ui/KeptVersions.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include "controls/Dialogs.h"
#include "controls/ExceptionGuard.h"
#include "discovery/Discovery.h"
#include "model/History.h"
#include "ui/Codec.h"

namespace tarnel::ui {

std::string HistoryFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Without this test an empty location would become /History/, a folder at the root of the file
    // system.
    if (data.isEmpty()) {
        return {};
    }
    return ToPath(QDir::toNativeSeparators(data + "/History/"));
}

void KeepVersionBeforeSave(QWidget* parent, const TTarnels& opened) {
    const KeepResult kept = KeepVersion(HistoryFolder(), opened);
    // Only Failed is reported; with other statuses the save goes on without a word.
    if (kept.Status == KeepStatus::Failed) {
        controls::ShowWarning(parent, "History",
                              "No version of " + FromFullPath(opened.FileName()) +
                                  " was kept before this save: " + ShownName(kept.Reason));
    }
}

QString KeptTime(std::chrono::sys_seconds kept) {
    return QDateTime::fromSecsSinceEpoch(kept.time_since_epoch().count())
        .toLocalTime()
        .toString("yyyy-MM-dd HH:mm:ss");
}

std::vector<TCopySource> KeptVersionSources(const TTarnels& opened) {
    const QString character =
        FromAnsi(discovery::OptFileCaption(opened.FileName(), discovery::ProgramFolder()));
    std::vector<TCopySource> sources;
    for (const KeptVersion& version : ListVersions(HistoryFolder(), opened.FileName())) {
        sources.push_back(
            {.Path = version.Path, .Caption = character + ", kept " + KeptTime(version.Time)});
    }
    return sources;
}

bool CopyPartsFrom(TTarnels& target, const TCopySource& source, const TCopyParts& parts) {
    // The path decides how the source is read, whichever way it was picked.
    if (!IsKeptVersion(HistoryFolder(), source.Path)) {
        CopyParts(target, source.Path, parts);
        return true;
    }
    const VersionRead read = ReadVersion(source.Path);
    if (read.Status != VersionReadStatus::Read) {
        controls::ShowErrorMessage("Nothing was copied from " + source.Caption,
                                   ShownName(read.Reason));
        return false;
    }
    // Takes the record just read and checked, not the path.
    CopyParts(target, read.Record, parts);
    return true;
}

}  // namespace tarnel::ui
