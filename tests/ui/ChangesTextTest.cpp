/*
 * Checks the wording that ChangeLines, SaveQuestionDetails and ChangesSummary give to lists of
 * record changes, comparing whole results and not fragments. Each test keeps a table of hand-built
 * changes, wraps them with Records and passes them to one of the three functions. No window is
 * started: captions for codes that start no macro come from the stub kCaptions, and captions for
 * codes that do come from the labels Records writes into its two images. A new wording, separator
 * or order in those functions therefore needs the same edit in these tables.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "RecordItems.h"
#include "WindowFixture.h"
#include "ui/ChangesText.h"

namespace tarnel::ui::test {
namespace {

using namespace tarnel::test::record;

// Codes that no macro item carries named as a test can tell them apart.
const SlotCaptions kCaptions{
    .HotKey = [](quint32 code) { return QString("hotkey %1").arg(code, 0, 16); },
    .Skill = [](quint32 code) { return QString("skill %1").arg(code, 0, 16); }};

// The records an entry's hotkey captions are read from: macro 2's label differs between them,
// and macro 3's is empty after.
TRecordChanges Records(std::vector<TRecordChange> items) {
    // Both images are zeroed before the labels go in, so a label not written here reads as empty.
    // Macro 3's label in After relies on that for its "[Empty]" caption.
    TRecordChanges changes;
    changes.Before.fill(0);
    changes.After.fill(0);
    // One code can give two captions, as CodeBefore is looked up in Before and CodeAfter in After:
    // StartsMacro(2) on both sides reads "Pull! -> Pull2".
    PutText(changes.Before, Label(2), "Pull!");
    PutText(changes.After, Label(2), "Pull2");
    PutText(changes.Before, Label(3), "Sit");
    // The items are taken as given and not worked out from the two images, so a test can list a
    // change that the images themselves don't show.
    changes.Items = std::move(items);
    return changes;
}

// The index counts from 0 while the texts count from 1, with twelve macros to a page: index 13 is
// macro 14, on page 2 (13 / 12 = 1) at place 2 (13 % 12 = 1).
TRecordChange Macro(int index, std::vector<TMacroPartChange> parts) {
    return {.Kind = TChangeKind::Macro, .Index = index, .Parts = std::move(parts)};
}

// Hotkeys count ten to a page, so index 12 reads as page 2, slot 3. Skill index 3 is the fourth
// Abilities skill, while index 7 is the second Combat skill, so the Combat page begins at index 6.
TEST(ChangesTextTest, EachChangeReadsAsOneLineInThePlayersWords) {
    // Longer than the 40 characters a line shows of the inspection text. With "b" added, the old
    // and new texts still share those 40 characters, so the line would show the same text twice
    // and is expected to name the inspection text alone.
    const std::string longText(60, 'a');
    const struct {
        const char* what;
        // A Cycle lists macro indexes in the direction of the move, the last going to the first's
        // place: {4, 119, 16} takes macro 5 to 120, 120 to 17 and 17 to 5. A cycle of two is one
        // "swapped" line instead.
        TRecordChange change;
        QStringList lines;
    } cases[] = {
        {"two macros swapped",
         {.Kind = TChangeKind::Moved, .Cycle = {0, 13}},
         {"Macros 1 (Page 1, 1) and 14 (Page 2, 2) swapped"}},
        {"three macros moved round, a line for each",
         {.Kind = TChangeKind::Moved, .Cycle = {4, 119, 16}},
         {"Macro 5 (Page 1, 5) moved to 120 (Page 10, 12)",
          "Macro 120 (Page 10, 12) moved to 17 (Page 2, 5)",
          "Macro 17 (Page 2, 5) moved to 5 (Page 1, 5)"}},
        {"a macro's label, a line and its colour",
         Macro(13, {{.Part = TMacroPart::Label, .TextBefore = "Heal", .TextAfter = "Big Hea"},
                    {.Part = TMacroPart::Line,
                     .Line = 2,
                     .TextBefore = "/assist",
                     .TextAfter = "/assist Cara"},
                    {.Part = TMacroPart::Color, .ColorBefore = 0, .ColorAfter = 19}}),
         {"Macro 14 (Page 2, 2): label Heal -> Big Hea; line 3: /assist -> /assist Cara; "
          "color 0 -> 19"}},
        {"texts emptied and filled, in the code page of the file",
         Macro(0, {{.Part = TMacroPart::Label, .TextBefore = "", .TextAfter = "Caf\xE9"},
                   {.Part = TMacroPart::Line, .Line = 4, .TextBefore = "/sit", .TextAfter = ""}}),
         {QString::fromUtf8(
             "Macro 1 (Page 1, 1): label (empty) -> Café; line 5: /sit -> (empty)")}},
        {"a hotkey that started a macro, named by the label it had and has",
         {.Kind = TChangeKind::HotKey,
          .Index = 12,
          .CodeBefore = StartsMacro(2),
          .CodeAfter = StartsMacro(2)},
         {"Hotkey page 2, slot 3: Pull! -> Pull2"}},
        {"a hotkey set to an empty macro and from an action",
         {.Kind = TChangeKind::HotKey,
          .Index = 99,
          .CodeBefore = 0x06000300,
          .CodeAfter = StartsMacro(3)},
         {"Hotkey page 10, slot 10: hotkey 6000300 -> [Empty]"}},
        {"a hotkey whose two codes show alike, told by their numbers",
         {.Kind = TChangeKind::HotKey, .Index = 0, .CodeBefore = 0x10, .CodeAfter = 0x10},
         {"Hotkey page 1, slot 1: hotkey 10 (00000010) -> hotkey 10 (00000010)"}},
        {"a skill on the Abilities page",
         {.Kind = TChangeKind::Skill, .Index = 3, .CodeBefore = 0x1B00, .CodeAfter = 0x1D00},
         {"Abilities skill 4: skill 1b00 -> skill 1d00"}},
        {"a skill on the Combat page",
         {.Kind = TChangeKind::Skill, .Index = 7, .CodeBefore = 0x1E00, .CodeAfter = 0xFFFF},
         {"Combat skill 2: skill 1e00 -> skill ffff"}},
        {"the inspection text, on one line",
         {.Kind = TChangeKind::Inspection, .TextBefore = "Hi\r\nthere", .TextAfter = ""},
         {"Inspection text: Hi there -> (empty)"}},
        {"a long inspection text, cut",
         {.Kind = TChangeKind::Inspection, .TextBefore = "Hi", .TextAfter = longText},
         {"Inspection text: Hi -> " + QString(40, 'a') + "..."}},
        {"an inspection text changed past what the line shows",
         {.Kind = TChangeKind::Inspection, .TextBefore = longText, .TextAfter = longText + "b"},
         {"Inspection text"}},
        {"bytes no editor shows",
         {.Kind = TChangeKind::Unshown},
         {"Settings that Tarnel does not show"}},
    };
    // Each row's change goes in alone, so a surplus line fails the comparison as surely as a wrong
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChangeLines(Records({c.change}), kCaptions), c.lines);
    }
    // An empty list gives no line at all; the words "No changes" belong to the question's details.
    EXPECT_TRUE(ChangeLines(Records({}), kCaptions).isEmpty());
}

// The question's details: what the other program changed, or why that can't be told, then what
// the player changed.
TEST(ChangesTextTest, TheQuestionsDetailsListTheOtherProgramsChangesThenThePlayers) {
    const TRecordChange skill{
        .Kind = TChangeKind::Skill, .Index = 0, .CodeBefore = 0x1B00, .CodeAfter = 0x1D00};
    const TRecordChange unshown{.Kind = TChangeKind::Unshown};
    using TStatus = TDiskChanges::TStatus;
    // A default TDiskChanges stands for a file that was read and shows no changes. In the rows
    // with Longer, Unreadable or Short, one sentence takes the place of the other program's list,
    // while the player's half is still written in full.
    const struct {
        const char* what;
        TDiskChanges theirs;
        std::vector<TRecordChange> mine;
        QString details;
    } cases[] = {
        {"both changed",
         {.Changes = Records({unshown})},
         {skill},
         "Changed by the other program:\nSettings that Tarnel does not show\n\nYour changes:\n"
         "Abilities skill 1: skill 1b00 -> skill 1d00"},
        {"neither changed anything shown",
         {},
         {},
         "Changed by the other program:\nNo changes\n\nYour changes:\nNo changes"},
        {"a longer file",
         {.Longer = true},
         {skill},
         "Changed by the other program:\nThe file holds more than a character's record now\n\n"
         "Your changes:\nAbilities skill 1: skill 1b00 -> skill 1d00"},
        {"a file that can't be read",
         {.Status = TStatus::Unreadable, .Reason = "File not found"},
         {skill},
         "Changed by the other program:\nThe file can't be read now: File not found\n\n"
         "Your changes:\nAbilities skill 1: skill 1b00 -> skill 1d00"},
        {"a file too short",
         {.Status = TStatus::Short},
         {},
         "Changed by the other program:\nThe file is shorter than a character's record now\n\n"
         "Your changes:\nNo changes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SaveQuestionDetails(c.theirs, Records(c.mine), kCaptions), c.details);
    }
}

// The one-line summary counts each kind; one thing alone "differs", more "differ".
TEST(ChangesTextTest, TheSummaryCountsTheChangesByKind) {
    // The summary needs only the kind, so indexes and codes stay at their defaults, and the same
    // hotkey given three times counts as three.
    const TRecordChange hotKey{.Kind = TChangeKind::HotKey};
    const TRecordChange skill{.Kind = TChangeKind::Skill};
    const TRecordChange inspection{.Kind = TChangeKind::Inspection};
    const TRecordChange unshown{.Kind = TChangeKind::Unshown};
    // A move counts every macro in its cycle: these three and the edited macro 12 make the "4
    // macros" expected below. None of the indexes overlap, so the row doesn't tell whether a macro
    // both moved and edited counts once or twice.
    const TRecordChange moved{.Kind = TChangeKind::Moved, .Cycle = {0, 4, 9}};
    struct Case {
        std::vector<TRecordChange> items;
        QString summary;
    };
    // The inspection text and the unshown settings are named without a number. The settings take
    // "differ" even when alone, because the phrase itself is plural.
    const Case cases[] = {
        {{}, "Same as now"},
        {{Macro(4, {})}, "1 macro differs"},
        {{inspection}, "inspection text differs"},
        {{unshown}, "settings Tarnel does not show differ"},
        {{Macro(1, {}), Macro(2, {}), hotKey, hotKey, hotKey, inspection},
         "2 macros, 3 hotkeys, inspection text differ"},
        {{moved, Macro(11, {}), skill}, "4 macros, 1 skill button differ"},
        {{skill, skill, unshown}, "2 skill buttons, settings Tarnel does not show differ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangesSummary(Records(c.items)), c.summary);
    }
}

}  // namespace
}  // namespace tarnel::ui::test
