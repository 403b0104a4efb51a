#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "model/Changes.h"

// A list of changes to a character in the player's words.
namespace tarnel::ui {

// How the window names the code of a hotkey slot or a skill slot: as the slot's field shows it
// (SlotEditor::CodeCaption). A hotkey that starts a macro is named by the macro's label in the
// record it is read from, as the hotkey menu names it while that record is open.
struct SlotCaptions {
    std::function<QString(quint32 code)> HotKey;
    std::function<QString(quint32 code)> Skill;
};

// One line for each change, in the order listed, a move of more than two macros one line for
// each macro moved:
//   "Macros 1 (Page 1, 1) and 2 (Page 1, 2) swapped"
//   "Macro 5 (Page 1, 5) moved to 17 (Page 2, 5)"
//   "Macro 14 (Page 2, 2): label Heal -> Big Heal; line 3: /assist -> /assist Cara"
//   "Hotkey page 2, slot 3: Pull! -> Empty"
//   "Abilities skill 4: Forage -> Hide"
//   "Inspection text: Hello -> Hello there"
QStringList ChangeLines(const TRecordChanges& changes, const SlotCaptions& captions);

// Where the window says there are none.
inline constexpr char kNoChanges[] = "No changes";

// The changes in one line, counted by kind: "12 macros, 3 hotkeys, inspection text differ",
// "1 skill button differs"; kSameAsNow when there are none. A macro moved counts as a macro.
QString ChangesSummary(const TRecordChanges& changes);

// Where a record compared with the character in memory holds the same.
inline constexpr char kSameAsNow[] = "Same as now";

// The details of the question before a save into a file that another program changed: what
// that program changed, then what the player changed, each under its heading.
QString SaveQuestionDetails(const TDiskChanges& theirs, const TRecordChanges& mine,
                            const SlotCaptions& captions);

}  // namespace tarnel::ui
