#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/Tarnels.h"

// The versions of a character file kept before each save: the file as it was on disk, in a
// history folder of the program's own (given by the caller), one folder per character file.
namespace tarnel {

// How many versions are kept of each character file: a keep beyond it drops the oldest.
inline constexpr int kKeptVersions = 100;

enum class KeepStatus {
    Kept,      // a new version holds the file as it was on disk
    FileGone,  // there is no file to keep: the save writes it anew
    Failed,    // no version was kept; Reason says why
};

struct KeepResult {
    KeepStatus Status = KeepStatus::Failed;
    std::string VersionPath;  // the version kept (Kept only)
    std::string Reason;       // why none was kept (Failed only)
};

struct KeptVersion {
    std::string Path;
    std::chrono::sys_seconds Time;  // when it was kept, in UTC
};

enum class VersionReadStatus {
    Read,     // Record holds the version's record
    Refused,  // Reason says why the version can't be used
};

struct VersionRead {
    VersionReadStatus Status = VersionReadStatus::Refused;
    TTarnels::Record Record{};
    std::string Reason;
};

inline constexpr char kNoHistoryFolderReason[] = "There is no folder to keep versions in";
inline constexpr char kNotAVersionReason[] = "The file is not a kept version";
inline constexpr char kVersionShortReason[] = "The kept version is shorter than a record";
inline constexpr char kVersionTooLongReason[] =
    "The kept version is longer than any file a save keeps";
inline constexpr char kVersionDamagedReason[] =
    "The kept version is damaged: it no longer holds what was kept";

// The folder under historyFolder that holds the versions of the option file, ending in a path
// separator: the file's name without its extension, which a player looking at the folders
// recognises, then "-" and 16 hex digits of a hash of the file's full path (links resolved,
// letter case ignored on Windows), which keeps apart two files of one name in different game
// folders.
std::string VersionFolder(const std::string& historyFolder, const std::string& optionFile);

// Keeps a version of the open file as it is on disk now, before a save writes over it, taken
// only while the file can be saved over (throws as TTarnels::CheckSavable does otherwise, and
// nothing is kept). The version is written as the first-save backup is, never partial and never
// over another; a file shorter than a record is not kept. Each version is named by the time it
// was kept, in UTC, then a number that orders the versions of one second, then a checksum of its
// bytes: "2026-12-18_14-03-05_000_1c291ca3.opt". After a keep, only the newest bound versions of
// the file stay. The save goes on whatever this returns.
KeepResult KeepVersion(
    const std::string& historyFolder, const TTarnels& opened, int bound = kKeptVersions,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Whether path names a version kept in historyFolder: a file of a version's name in one of its
// folders, however the path is spelt.
bool IsKeptVersion(const std::string& historyFolder, const std::string& path);

// The kept versions of the option file, newest first. A file of the folder whose name is no
// version's is none.
std::vector<KeptVersion> ListVersions(const std::string& historyFolder,
                                      const std::string& optionFile);

// The record of the version at path. A version that no longer holds the bytes its name's
// checksum was made of, is shorter than a record or longer than a save keeps, or whose name is
// no version's, is refused with the reason; so is one that can't be read.
VersionRead ReadVersion(const std::string& versionPath);

}  // namespace tarnel
