#include "model/Backup.h"

#include "model/Tarnels.h"
#include "platform/FileSearch.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace tarnel {

std::string BackupFileName(const std::string& optionFile) {
    return files::ChangeFileExt(optionFile, ".bak");
}

BackupResult MakeFirstSaveBackup(const std::string& optionFile) {
    BackupResult result;
    result.BackupPath = BackupFileName(optionFile);
    if (files::FileExists(result.BackupPath)) {
        result.Status = BackupStatus::AlreadyKept;
        return result;
    }
    // A file shorter than a record (emptied, or being written) holds no state of the character,
    // and the backup is the one copy kept of the file before the save.
    const files::CopyResult copy =
        files::CopyFileNew(optionFile, result.BackupPath, TTarnels::kRecordSize);
    switch (copy.Status) {
        case files::CopyStatus::Copied:
            result.Status = BackupStatus::Made;
            break;
        case files::CopyStatus::TargetExists:
            // Not a file (a folder, a link to nowhere), or one that appeared during the copy:
            // either way not the copy of this file that this save would have made.
            result.Reason =
                "The name \"" + files::ExtractFileName(result.BackupPath) + "\" is already taken";
            break;
        case files::CopyStatus::SourceTooShort:
            result.Reason = kNoWholeRecordReason;
            break;
        case files::CopyStatus::SourceChanged:
        case files::CopyStatus::Failed:
            result.Reason = copy.Reason;
            break;
    }
    return result;
}

BackupResult MakeFirstSaveBackup(const TTarnels& opened) {
    // The copy is of whatever the name leads to: a name that leads elsewhere now, or a file
    // the save would refuse, must not become this character's one backup.
    opened.CheckSavable();
    return MakeFirstSaveBackup(opened.FileName());
}

}  // namespace tarnel
