#pragma once

#include <string>
#include <vector>

#include "model/RecordLayout.h"
#include "model/Tarnels.h"

namespace tarnel {

// The parts of a character's setup that can be carried to another character.
struct TCopyParts {
    bool Macros = false;      // the 120 macros: labels, lines and colours
    bool HotKeys = false;     // the 100 hotkey slots
    bool Skills = false;      // the 10 skill buttons
    bool Inspection = false;  // the inspection text

    bool Any() const { return Macros || HotKeys || Skills || Inspection; }
};

// The items of the record the parts choose, in the record's order: each part is one of
// layout::kRecordItems.
std::vector<TRecordItem> ChosenItems(const TCopyParts& parts);

// Copies the chosen parts of the option file at sourcePath into target's record, byte for byte:
// a hotkey that starts a macro keeps its macro number, and a text field keeps whatever follows
// its end. Every other byte of target stays as it was. The source is opened for reading only,
// and read as the first-save backup copies a file: once it is at rest, read again to agree.
// Throws EInOutError as loading the source would ("Read beyond end of file" when it is shorter
// than a record), or "File access denied" with the reason when the source is no regular file,
// is larger than TTarnels::kMostKeptFileSize, or kept changing; target is then unchanged.
void CopyParts(TTarnels& target, const std::string& sourcePath, const TCopyParts& parts);

// The same from a record already read (a kept version's, say).
void CopyParts(TTarnels& target, const TTarnels::Record& source, const TCopyParts& parts);

}  // namespace tarnel
