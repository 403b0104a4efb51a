#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <QString>

#include "model/CopyParts.h"
#include "model/Tarnels.h"
#include "ui/CopyUnit.h"

class QWidget;

// The versions of a character kept before each save (model/History.h), as the window keeps
// and offers them.
namespace tarnel::ui {

// Where the versions go: "History" in Tarnel's own folder of the user's local application
// data, as Qt names it for the organisation and application main sets (~/.local/share/
// Tarnel/Tarnel/History/ on Linux, %LOCALAPPDATA%\Tarnel\Tarnel\History\ on Windows); empty
// when the system has none.
std::string HistoryFolder();

// File > Save's step after the backup: keeps the open file as it is on disk now among its
// versions. A version that can't be kept is said in a warning box, and the save goes on.
// Throws as KeepVersion does, where the save itself would refuse the file.
void KeepVersionBeforeSave(QWidget* parent, const TTarnels& opened);

// When a version was kept, in local time as the player reads it: "2026-12-18 15:03:05".
QString KeptTime(std::chrono::sys_seconds kept);

// Copy from Character's sources for the open file's kept versions, newest first, each
// captioned by the character and the local time it was kept.
std::vector<TCopySource> KeptVersionSources(const TTarnels& opened);

// Copies the parts from the source chosen in Copy from Character into target: a kept version
// (listed, or found with Browse) read as a version is, any other file as CopyParts reads it. False
// when a version is refused, which the error box has then said; target is then unchanged.
bool CopyPartsFrom(TTarnels& target, const TCopySource& source, const TCopyParts& parts);

}  // namespace tarnel::ui
