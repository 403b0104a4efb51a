/*
 * Puts the differences between two records into words: one line for each difference, a short
 * summary that counts them, and the two-part details shown with a question about saving.
 * ChangeLines goes through the changes in order and hands each to the line builder for its kind;
 * the builders share small helpers that write an empty text, a before and after pair, or a code's
 * caption. SaveQuestionDetails runs ChangeLines twice, for the other program's changes and for the
 * user's own, while ChangesSummary makes its own pass and only counts. Nothing is kept between
 * calls.
 */
#include "ui/ChangesText.h"

#include "model/HotKeyCode.h"
#include "model/Tarnels.h"
#include "ui/Codec.h"
#include "ui/MenuTables.h"
#include "ui/OrganizeUnit.h"

namespace tarnel::ui {

namespace {

constexpr int kHotKeysPerPage = 10;  // the hotkey page's slots
// The skill slots on the Abilities page; the rest are on the Combat page.
constexpr int kAbilitySkills = 6;
// The most characters of the inspection text a line shows of each side.
constexpr qsizetype kInspectionShown = 40;

// Indexes count from 0 and are shown from 1, so index 0 reads as macro 1, followed by its place in
// parentheses.
QString MacroName(int index) {
    return QString("%1 (%2)").arg(index + 1).arg(TOrganizeBox::Place(index));
}

// A text as the editor shows it; an empty one says so.
QString Text(const std::string& bytes) {
    return bytes.empty() ? QString("(empty)") : FromAnsi(bytes);
}

QString Side(const QString& before, const QString& after) {
    return before + " -> " + after;
}

// One macro's changed parts go on a single line, split by semicolons. Placeholders are filled
// before the user's texts are joined on, so a label holding "%1" stays as typed.
QString MacroLine(const TRecordChange& change) {
    QStringList parts;
    for (const TMacroPartChange& part : change.Parts) {
        switch (part.Part) {
            case TMacroPart::Label:
                parts << "label " + Side(Text(part.TextBefore), Text(part.TextAfter));
                break;
            case TMacroPart::Line:
                parts << QString("line %1: ").arg(part.Line + 1) +
                             Side(Text(part.TextBefore), Text(part.TextAfter));
                break;
            case TMacroPart::Color:
                parts << "color " + Side(QString::number(part.ColorBefore),
                                         QString::number(part.ColorAfter));
                break;
        }
    }
    return "Macro " + MacroName(change.Index) + ": " + parts.join("; ");
}

// As the hotkey menu names a macro's item: by its label, or "[Empty]".
QString HotKeyCaption(quint32 code, const layout::Record& record, const SlotCaptions& captions) {
    // The label is read from the record passed in, so the caller must pair each code with the
    // record of its own side. A code that belongs to no macro falls through to the fixed captions.
    for (int index = 0; index < TTarnels::kMacroCount; ++index) {
        if (code == MacroHotKey(index)) {
            const std::string label = TTarnels::MacroIn(record, index).Label;
            return label.empty() ? QString(kEmptyMacroCaption) : FromAnsi(label);
        }
    }
    return captions.HotKey(code);
}

// Two codes that show alike (0 and 65535 both show as Empty) are told apart by their numbers.
QString Codes(QString before, QString after, const TRecordChange& change, int hexDigits) {
    // The number is added only when the captions are equal, zero-padded to hexDigits: with 4
    // digits, 0 and 65535 become "Empty (0000)" and "Empty (FFFF)". Only the added part is put in
    // capitals, not the caption.
    if (before == after) {
        before += QString(" (%1)").arg(change.CodeBefore, hexDigits, 16, QChar('0')).toUpper();
        after += QString(" (%1)").arg(change.CodeAfter, hexDigits, 16, QChar('0')).toUpper();
    }
    return Side(before, after);
}

QString HotKeyLine(const TRecordChange& change, const TRecordChanges& changes,
                   const SlotCaptions& captions) {
    // Index 23 is page 3, slot 4: 23 / 10 + 1 and 23 % 10 + 1. Each code is named from the record
    // of its own side, since a macro's label may differ between the two.
    return QString("Hotkey page %1, slot %2: ")
               .arg(change.Index / kHotKeysPerPage + 1)
               .arg(change.Index % kHotKeysPerPage + 1) +
           Codes(HotKeyCaption(change.CodeBefore, changes.Before, captions),
                 HotKeyCaption(change.CodeAfter, changes.After, captions), change, 8);
}

QString SkillLine(const TRecordChange& change, const SlotCaptions& captions) {
    // Index 5 is Abilities skill 6, and index 6 starts again as Combat skill 1.
    const QString slot = change.Index < kAbilitySkills
                             ? QString("Abilities skill %1: ").arg(change.Index + 1)
                             : QString("Combat skill %1: ").arg(change.Index - kAbilitySkills + 1);
    return slot +
           Codes(captions.Skill(change.CodeBefore), captions.Skill(change.CodeAfter), change, 4);
}

// The start of the text on one line.
QString Beginning(const std::string& bytes) {
    QString text = Text(bytes);
    // The pair "\r\n" must go first, or it would turn into two spaces. The length is measured
    // after this, so a text of exactly 40 characters is shown whole, without dots.
    text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    return text.size() > kInspectionShown ? text.left(kInspectionShown) + "..." : text;
}

QString InspectionLine(const TRecordChange& change) {
    // Both sides are shortened before they are compared, so texts that differ only in their kind
    // of line break come out equal too.
    const QString before = Beginning(change.TextBefore);
    const QString after = Beginning(change.TextAfter);
    // Where the change lies beyond what the line shows, the line names the text alone.
    return before == after ? QString("Inspection text") : "Inspection text: " + Side(before, after);
}

// The macro at each place in the cycle moves to the next place, and the last one to the first.
void AddMoves(const TRecordChange& change, QStringList& lines) {
    const std::vector<int>& cycle = change.Cycle;
    if (cycle.size() == 2) {
        lines << "Macros " + MacroName(cycle[0]) + " and " + MacroName(cycle[1]) + " swapped";
        return;
    }
    // A cycle of 2, 5, 7 gives three lines: macro 3 to 6, 6 to 8 and 8 to 3. The remainder wraps
    // the last step back to the start.
    for (std::size_t k = 0; k < cycle.size(); ++k) {
        lines << "Macro " + MacroName(cycle[k]) + " moved to " +
                     MacroName(cycle[(k + 1) % cycle.size()]);
    }
}

}  // namespace

// A move can add several lines, so the list may be longer than the changes. It is empty when there
// are no changes, which SaveQuestionDetails relies on to say so.
QStringList ChangeLines(const TRecordChanges& changes, const SlotCaptions& captions) {
    QStringList lines;
    for (const TRecordChange& change : changes.Items) {
        switch (change.Kind) {
            case TChangeKind::Moved:
                AddMoves(change, lines);
                break;
            case TChangeKind::Macro:
                lines << MacroLine(change);
                break;
            case TChangeKind::HotKey:
                lines << HotKeyLine(change, changes, captions);
                break;
            case TChangeKind::Skill:
                lines << SkillLine(change, captions);
                break;
            case TChangeKind::Inspection:
                lines << InspectionLine(change);
                break;
            case TChangeKind::Unshown:
                lines << "Settings that Tarnel does not show";
                break;
        }
    }
    return lines;
}

QString ChangesSummary(const TRecordChanges& changes) {
    int macros = 0;
    int hotKeys = 0;
    int skills = 0;
    bool inspection = false;
    bool unshown = false;
    for (const TRecordChange& change : changes.Items) {
        switch (change.Kind) {
            case TChangeKind::Moved:
                // Each macro in the cycle counts, so a swap adds 2.
                macros += static_cast<int>(change.Cycle.size());
                break;
            case TChangeKind::Macro:
                ++macros;
                break;
            case TChangeKind::HotKey:
                ++hotKeys;
                break;
            case TChangeKind::Skill:
                ++skills;
                break;
            case TChangeKind::Inspection:
                inspection = true;
                break;
            case TChangeKind::Unshown:
                unshown = true;
                break;
        }
    }
    QStringList parts;
    const auto count = [&parts](int n, const QString& one, const QString& many) {
        if (n > 0) {
            parts << QString("%1 %2").arg(n).arg(n == 1 ? one : many);
        }
    };
    count(macros, "macro", "macros");
    count(hotKeys, "hotkey", "hotkeys");
    count(skills, "skill button", "skill buttons");
    if (inspection) {
        parts << "inspection text";
    }
    if (unshown) {
        parts << "settings Tarnel does not show";
    }
    if (parts.isEmpty()) {
        return kSameAsNow;
    }
    // One thing alone differs; two or more, or a count above one, differ.
    const bool one = parts.size() == 1 && macros + hotKeys + skills <= 1 && !unshown;
    // "1 macro differs", but "2 macros differ" and "1 macro, 1 hotkey differ". The unshown
    // settings are plural even when alone.
    return parts.join(", ") + (one ? " differs" : " differ");
}

QString SaveQuestionDetails(const TDiskChanges& theirs, const TRecordChanges& mine,
                            const SlotCaptions& captions) {
    QStringList lines{"Changed by the other program:"};
    switch (theirs.Status) {
        case TDiskChanges::TStatus::Unreadable:
            lines << "The file can't be read now: " + ShownName(theirs.Reason);
            break;
        case TDiskChanges::TStatus::Short:
            lines << "The file is shorter than a character's record now";
            break;
        case TDiskChanges::TStatus::Compared: {
            const QStringList changed = ChangeLines(theirs.Changes, captions);
            // No changes is said only if the file is not longer either, as the next line would
            // contradict it.
            lines << (changed.isEmpty() && !theirs.Longer ? QStringList{kNoChanges} : changed);
            if (theirs.Longer) {
                lines << "The file holds more than a character's record now";
            }
            break;
        }
    }
    // The user's own changes are listed whatever state the file is in.
    const QStringList changed = ChangeLines(mine, captions);
    lines << ""
          << "Your changes:" << (changed.isEmpty() ? QStringList{kNoChanges} : changed);
    return lines.join('\n');
}

}  // namespace tarnel::ui
