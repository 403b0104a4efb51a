#pragma once

#include <string>

namespace tarnel {

enum class BackupStatus {
    Made,         // the backup now holds the option file as it was on disk
    AlreadyKept,  // a backup exists from an earlier save and is left alone
    Failed,       // no backup was made; Reason says why
};

struct BackupResult {
    BackupStatus Status = BackupStatus::Failed;
    std::string BackupPath;  // the backup's name, whatever happened
    std::string Reason;      // why no backup was made (Failed only)
};

// Why no backup is made of a file shorter than a record.
inline constexpr char kNoWholeRecordReason[] =
    "The file is shorter than a record now; another program may be writing it";

// The backup's name: the option file's name with the extension ".bak", in the same folder.
std::string BackupFileName(const std::string& optionFile);

// The backup taken before a save: when no file of the backup's name exists, a whole copy of
// the option file as it is on disk now goes there, unless it is shorter than a record. An
// existing backup is never replaced, also not one that appears while the copy is made. The
// save goes on whatever this returns.
BackupResult MakeFirstSaveBackup(const std::string& optionFile);

class TTarnels;

// The same for the open file, taken only while the file can be saved over: throws as
// TTarnels::CheckSavable does otherwise, and nothing is copied. A backup of a file the save
// then refuses would be the one kept, and the file as it was before the save that goes
// through would be kept nowhere.
BackupResult MakeFirstSaveBackup(const TTarnels& opened);

}  // namespace tarnel
