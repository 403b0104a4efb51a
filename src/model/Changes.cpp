/*
 * Compares two records of a character's option file and lists the differences as entries an
 * interface can show. ListChanges does the work: it lists the macro moves first, makes the same
 * moves in its copy of the earlier record, and then compares that copy with the later record item
 * by item. PlayerChanges feeds it the record last read, the moves since and the edited record;
 * OtherProgramChanges feeds it the record last read and the file as it is on disk now. Neither
 * changes the open character.
 */
#include "model/Changes.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "model/MacroOrder.h"
#include "model/Tarnels.h"
#include "platform/FileRead.h"

namespace tarnel {

namespace {

using layout::ItemBytes;
using layout::ItemDiffers;
using layout::Record;
using ConstBytes = std::span<const std::uint8_t>;

std::string Shown(ConstBytes field, const TRecordItem& item) {
    return std::string(layout::ShownText(field, item));
}

// One entry for each cycle of moves that changes a byte of before: two empty macros that
// changed places with no hotkey starting them leave the file as it was.
void ListMoves(const Record& before, const TMacroOrder& moves, std::vector<TRecordChange>& items) {
    std::array<bool, TMacroOrder::kCount> listed{};
    for (int first = 0; first < TMacroOrder::kCount; ++first) {
        // Skips a macro that stayed in place and one already listed in an earlier cycle, so each
        // cycle is told once, starting from its lowest number.
        if (listed[first] || moves.IndexOf(first) == first) {
            continue;
        }
        std::vector<int> cycle;
        // Follows each macro to the place it went to, until the walk is back at first, which is
        // listed by then. If 0 went to 1, 1 to 2 and 2 to 0, the cycle is 0, 1, 2.
        for (int macro = first; !listed[macro]; macro = moves.IndexOf(macro)) {
            listed[macro] = true;
            cycle.push_back(macro);
        }
        // Each swap with the first place puts the macro held there where it went.
        Record moved = before;
        // For the cycle 0, 1, 2: swapping 0 and 1 puts macro 0 in place 1 and leaves macro 1 in
        // place 0; swapping 0 and 2 then puts macro 1 in place 2 and macro 2 in place 0.
        for (std::size_t next = 1; next < cycle.size(); ++next) {
            TTarnels::SwapMacrosIn(moved, cycle.front(), cycle[next]);
        }
        if (moved != before) {
            items.push_back({.Kind = TChangeKind::Moved, .Cycle = std::move(cycle)});
        }
    }
}

// Gathers all differing parts of one macro into a single entry. Both records must use the same
// numbering, so the moves have to be made in before first.
void ListMacro(const Record& before, const Record& after, int index,
               std::vector<TRecordChange>& items) {
    const ConstBytes was = ItemBytes(before, layout::kMacros, index);
    const ConstBytes now = ItemBytes(after, layout::kMacros, index);
    TRecordChange change{.Kind = TChangeKind::Macro, .Index = index};
    const auto text = [&](TMacroPart part, const TRecordItem& item, int line) {
        const ConstBytes a = ItemBytes(was, item, line);
        const ConstBytes b = ItemBytes(now, item, line);
        if (ItemDiffers(a, b, item)) {
            change.Parts.push_back({.Part = part,
                                    .Line = line,
                                    .TextBefore = Shown(a, item),
                                    .TextAfter = Shown(b, item)});
        }
    };
    text(TMacroPart::Label, layout::kLabel, 0);
    for (int line = 0; line < layout::kLines.Count; ++line) {
        text(TMacroPart::Line, layout::kLines, line);
    }
    const ConstBytes colorWas = ItemBytes(was, layout::kColor);
    const ConstBytes colorNow = ItemBytes(now, layout::kColor);
    if (ItemDiffers(colorWas, colorNow, layout::kColor)) {
        change.Parts.push_back({.Part = TMacroPart::Color,
                                .ColorBefore = colorWas.front(),
                                .ColorAfter = colorNow.front()});
    }
    if (!change.Parts.empty()) {
        items.push_back(std::move(change));
    }
}

// Whether any byte that lies in no item differs.
bool UnshownDiffers(const Record& before, const Record& after) {
    // Works on copies in which the bytes of every item are zeroed, so whatever still differs lies
    // outside them. A difference behind the end of a text is inside its item and therefore doesn't
    // count here.
    Record a = before;
    Record b = after;
    layout::ForEachItem([&](std::size_t offset, const TRecordItem& item) {
        std::fill_n(a.begin() + static_cast<std::ptrdiff_t>(offset), item.Size, 0);
        std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(offset), item.Size, 0);
    });
    return a != b;
}

}  // namespace

TRecordChanges ListChanges(const Record& before, const TMacroOrder& moves, const Record& after) {
    TRecordChanges changes{.Before = before, .After = after, .Items = {}};
    std::vector<TRecordChange>& items = changes.Items;
    // Takes the record as it was before the moves, since a cycle names macros by their old
    // numbers.
    ListMoves(before, moves, items);
    // As a save makes them: the player's edits are what differs from the record read, moved.
    moves.ForEachSwap([&](int a, int b) { TTarnels::SwapMacrosIn(changes.Before, a, b); });
    const Record& was = changes.Before;

    for (int index = 0; index < layout::kMacros.Count; ++index) {
        ListMacro(was, after, index, items);
    }
    for (int slot = 0; slot < layout::kHotKeys.Count; ++slot) {
        // The swaps above also carried along the hotkeys that start a moved macro, so a slot that
        // differs here was changed in its own right.
        if (ItemDiffers(ItemBytes(was, layout::kHotKeys, slot),
                        ItemBytes(after, layout::kHotKeys, slot), layout::kHotKeys)) {
            items.push_back({.Kind = TChangeKind::HotKey,
                             .Index = slot,
                             .CodeBefore = TTarnels::HotKeyIn(was, slot),
                             .CodeAfter = TTarnels::HotKeyIn(after, slot)});
        }
    }
    for (int slot = 0; slot < layout::kSkills.Count; ++slot) {
        if (ItemDiffers(ItemBytes(was, layout::kSkills, slot),
                        ItemBytes(after, layout::kSkills, slot), layout::kSkills)) {
            items.push_back({.Kind = TChangeKind::Skill,
                             .Index = slot,
                             .CodeBefore = TTarnels::SkillIn(was, slot),
                             .CodeAfter = TTarnels::SkillIn(after, slot)});
        }
    }
    const ConstBytes inspectionWas = ItemBytes(was, layout::kInspection);
    const ConstBytes inspectionNow = ItemBytes(after, layout::kInspection);
    if (ItemDiffers(inspectionWas, inspectionNow, layout::kInspection)) {
        items.push_back({.Kind = TChangeKind::Inspection,
                         .TextBefore = Shown(inspectionWas, layout::kInspection),
                         .TextAfter = Shown(inspectionNow, layout::kInspection)});
    }
    if (UnshownDiffers(was, after)) {
        items.push_back({.Kind = TChangeKind::Unshown});
    }
    return changes;
}

TRecordChanges PlayerChanges(const TTarnels& opts) {
    return ListChanges(opts.LastRead(), opts.MovesSinceRead(), opts.Data());
}

TDiskChanges OtherProgramChanges(const TTarnels& opts) {
    TDiskChanges disk;
    // One byte more than a record tells a file that grew.
    std::array<std::uint8_t, layout::kRecordSize + 1> head{};
    // The size read is at most one byte over a record, which is enough to tell a short, an exact
    // and a longer file apart.
    const files::HeadResult read = files::ReadFileHead(opts.FileName(), head);
    if (read.failure) {
        disk.Status = TDiskChanges::TStatus::Unreadable;
        disk.Reason = read.failure->what();
        if (!read.reason.empty()) {
            disk.Reason += ": " + read.reason;
        }
        return disk;
    }
    if (read.size < layout::kRecordSize) {
        disk.Status = TDiskChanges::TStatus::Short;
        return disk;
    }
    disk.Longer = read.size > layout::kRecordSize;
    Record now{};
    std::copy_n(head.begin(), layout::kRecordSize, now.begin());
    // Compares with the record last read and not with the edited one, so the player's unsaved
    // edits don't appear as another program's. No moves are known for the other program: macros it
    // swapped are listed as edits of each.
    disk.Changes = ListChanges(opts.LastRead(), TMacroOrder(), now);
    return disk;
}

}  // namespace tarnel
