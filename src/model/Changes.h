#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/RecordLayout.h"

namespace tarnel {

class TMacroOrder;
class TTarnels;

// What one entry of a list of changes is about.
enum class TChangeKind {
    Moved,       // macros that changed places: Cycle
    Macro,       // a macro's label, lines or colour: Index, Parts
    HotKey,      // a hotkey slot: Index, Codes
    Skill,       // a skill slot: Index, Codes
    Inspection,  // the inspection text: Texts
    Unshown,     // bytes of the record that no editor shows
};

// Which part of a macro changed.
enum class TMacroPart { Label, Line, Color };

// One part of a macro, before and after.
struct TMacroPartChange {
    TMacroPart Part = TMacroPart::Label;
    int Line = 0;                  // TMacroPart::Line: which line, from 0
    std::string TextBefore{};      // a label or line as the editor shows it: up to its first
    std::string TextAfter{};       // zero byte, in the file's code page
    std::uint8_t ColorBefore = 0;  // TMacroPart::Color: the palette index
    std::uint8_t ColorAfter = 0;

    bool operator==(const TMacroPartChange&) const = default;
};

struct TRecordChange {
    TChangeKind Kind = TChangeKind::Macro;
    // The macro, hotkey slot or skill slot, from 0, as the record after numbers it.
    int Index = 0;
    // Moved: one cycle of macros, by their numbers before: Cycle[0] went to Cycle[1]'s place,
    // Cycle[1] to Cycle[2]'s, and the last to Cycle[0]'s. Two macros swapped are a cycle of two.
    std::vector<int> Cycle{};
    // Macro: the parts that differ, label first, then the lines in order, then the colour.
    std::vector<TMacroPartChange> Parts{};
    // HotKey, Skill: the codes as TTarnels::GetHotKey and GetSkill read them.
    std::uint32_t CodeBefore = 0;
    std::uint32_t CodeAfter = 0;
    // Inspection: the text as the editor shows it.
    std::string TextBefore{};
    std::string TextAfter{};

    bool operator==(const TRecordChange&) const = default;
};

// What differs between two records, as a save tells the player's changes. Before is the first
// record with the moves made, After the second, so a moved macro is told as a move and not as
// edits of every macro it passed through, and a hotkey that follows it is no edit. Items is
// the moves, one for each cycle that changes a byte, then the macros, hotkey slots and skill
// slots that differ, in their order, the inspection text, and the record's other bytes.
struct TRecordChanges {
    layout::Record Before{};
    layout::Record After{};
    std::vector<TRecordChange> Items{};
};

// The changes from before to after, the macros having been moved by moves in between.
TRecordChanges ListChanges(const layout::Record& before, const TMacroOrder& moves,
                           const layout::Record& after);

// The player's changes to the open character: what a save will lay over the file.
TRecordChanges PlayerChanges(const TTarnels& opts);

// What another program did to the file since it was last read or saved.
struct TDiskChanges {
    enum class TStatus {
        Compared,
        Unreadable,  // Reason says why: gone, say
        Short,       // shorter than a record: another program may be writing it
    };
    TStatus Status = TStatus::Compared;
    std::string Reason{};      // Unreadable: in the player's words
    bool Longer = false;       // Compared: the file holds more than one record now
    TRecordChanges Changes{};  // from the record last read to the file's first record now
};

// Reads the open character's file as it is now and compares it with the record last read or
// saved: what the game wrote when the character camped, say.
TDiskChanges OtherProgramChanges(const TTarnels& opts);

}  // namespace tarnel
