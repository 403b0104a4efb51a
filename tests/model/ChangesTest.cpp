#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "model/Changes.h"
#include "model/MacroOrder.h"
#include "model/Tarnels.h"

namespace tarnel {

// Readable failures: what an entry is about and its values.
void PrintTo(const TRecordChange& change, std::ostream* out) {
    *out << "{kind " << static_cast<int>(change.Kind) << ", index " << change.Index;
    for (const int macro : change.Cycle) {
        *out << ", cycle " << macro;
    }
    for (const TMacroPartChange& part : change.Parts) {
        *out << ", part " << static_cast<int>(part.Part) << " line " << part.Line << " \""
             << part.TextBefore << "\" -> \"" << part.TextAfter << "\" color "
             << int{part.ColorBefore} << " -> " << int{part.ColorAfter};
    }
    *out << ", codes " << change.CodeBefore << " -> " << change.CodeAfter << ", \""
         << change.TextBefore << "\" -> \"" << change.TextAfter << "\"}";
}

namespace {

using test::Bytes;
using test::TempDir;
using namespace test::record;
using Record = TTarnels::Record;

Record ToRecord(const Bytes& bytes) {
    Record record{};
    std::copy_n(bytes.begin(), record.size(), record.begin());
    return record;
}

TRecordChange MacroChange(int index, std::vector<TMacroPartChange> parts) {
    return {.Kind = TChangeKind::Macro, .Index = index, .Parts = std::move(parts)};
}
TMacroPartChange LabelChange(std::string before, std::string after) {
    return {
        .Part = TMacroPart::Label, .TextBefore = std::move(before), .TextAfter = std::move(after)};
}
TMacroPartChange LineChange(int line, std::string before, std::string after) {
    return {.Part = TMacroPart::Line,
            .Line = line,
            .TextBefore = std::move(before),
            .TextAfter = std::move(after)};
}
TRecordChange Moves(std::vector<int> cycle) {
    return {.Kind = TChangeKind::Moved, .Cycle = std::move(cycle)};
}
TRecordChange HotKeyChange(int slot, std::uint32_t before, std::uint32_t after) {
    return {.Kind = TChangeKind::HotKey, .Index = slot, .CodeBefore = before, .CodeAfter = after};
}

// A skill slot's code, most significant byte first.
std::uint32_t SkillAt(const Record& record, std::size_t slot) {
    return std::uint32_t{record[Skill(slot).offset]} << 8 | record[Skill(slot).offset + 1];
}

// The game's record: a text of its own in every text field, zeros after it, and the seeded
// pattern everywhere else, in which no hotkey code starts a macro and none is empty.
const Record kRead = ToRecord(test::GameRecord(1));

// One edit of each kind of item, made in the record's bytes where the tests' own layout puts
// the item, and the one entry each must give; edits that no text shows give none.
TEST(ChangesTest, EachChangedItemIsListedWithWhatItHeldAndHolds) {
    const struct {
        const char* what;
        std::function<void(Record&)> edit;
        std::vector<TRecordChange> listed;
    } cases[] = {
        {"a label",
         [](Record& r) { PutText(r, Label(13), "BigHeal"); },
         {MacroChange(13, {LabelChange("M13.1", "BigHeal")})}},
        {"a line",
         [](Record& r) { PutText(r, Line(13, 2), "/assist Cara"); },
         {MacroChange(13, {LineChange(2, "/say line 2 of 13.1", "/assist Cara")})}},
        {"a colour",
         [](Record& r) { r[Colour(119).offset] = 200; },
         {MacroChange(119, {{.Part = TMacroPart::Color,
                             .ColorBefore = kRead[Colour(119).offset],
                             .ColorAfter = 200}})}},
        {"a label, the last line and the colour of one macro, in that order",
         [](Record& r) {
             r[Colour(0).offset] = 3;
             PutText(r, Line(0, 4), "");
             PutText(r, Label(0), "");
         },
         {MacroChange(0, {LabelChange("M0.1", ""),
                          LineChange(4, "/say line 4 of 0.1", ""),
                          {.Part = TMacroPart::Color,
                           .ColorBefore = kRead[Colour(0).offset],
                           .ColorAfter = 3}})}},
        {"a hotkey",
         [](Record& r) { PutCode(r, 99, StartsMacro(5)); },
         {HotKeyChange(99, CodeAt(kRead, 99), StartsMacro(5))}},
        {"a hotkey's lowest byte alone",
         [](Record& r) { r[HotKey(7).offset + 3] ^= 1; },
         {HotKeyChange(7, CodeAt(kRead, 7), CodeAt(kRead, 7) ^ 1)}},
        {"a hotkey of zeros, which the editor reads as empty",
         [](Record& r) { PutCode(r, 0, 0); },
         {HotKeyChange(0, CodeAt(kRead, 0), 65535)}},
        {"a skill",
         [](Record& r) {
             r[Skill(9).offset] = 0x1E;
             r[Skill(9).offset + 1] = 0x00;
         },
         {{.Kind = TChangeKind::Skill,
           .Index = 9,
           .CodeBefore = SkillAt(kRead, 9),
           .CodeAfter = 0x1E00}}},
        {"the inspection text",
         [](Record& r) { PutText(r, kInspection, "Inspected 1\r\nagain"); },
         {{.Kind = TChangeKind::Inspection,
           .TextBefore = "Inspected 1",
           .TextAfter = "Inspected 1\r\nagain"}}},
        {"bytes of the record that no item holds",
         [](Record& r) {
             r[0] ^= 1;
             r[kRecordSize - 1] ^= 1;
         },
         {{.Kind = TChangeKind::Unshown}}},
        {"bytes after each text's first zero byte",
         [](Record& r) {
             r[Label(3).offset + 8] = 'x';
             r[Line(3, 0).offset + 59] = 'x';
             r[kInspection.offset + 150] = 'x';
         },
         {}},
        {"a label's eighth and ninth bytes, which never show",
         [](Record& r) {
             for (std::size_t i = 0; i < Label(4).size; ++i) {
                 r[Label(4).offset + i] = static_cast<std::uint8_t>('a' + i);
             }
         },
         {MacroChange(4, {LabelChange("M4.1", "abcdefg")})}},
        {"nothing", [](Record&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record edited = kRead;
        c.edit(edited);
        const TRecordChanges changes = ListChanges(kRead, TMacroOrder(), edited);
        EXPECT_EQ(changes.Items, c.listed);
        EXPECT_EQ(changes.Before, kRead);
        EXPECT_EQ(changes.After, edited);
    }
}

// Macros moved in the editor, as TTarnels::SwapMacros moves them: the record edited is the one
// read with the moves made (the tests' own Moved), its hotkeys following the macros, then
// whatever the player changed after. The moves are listed as moves, cycle by cycle, and only
// what the player changed after them as edits.
TEST(ChangesTest, MovesAreListedAsMovesAndTheEditsAfterThemAsEdits) {
    Record read = kRead;
    PutCode(read, 20, StartsMacro(0));  // follows macro 0 wherever it goes
    PutCode(read, 21, StartsMacro(5));
    // Macros 100 to 103 never made: all zeros; a hotkey starts macro 102.
    for (std::size_t macro = 100; macro <= 103; ++macro) {
        std::fill_n(read.begin() + static_cast<std::ptrdiff_t>(Macro(macro).offset),
                    Macro(macro).size, 0);
    }
    PutCode(read, 22, StartsMacro(102));

    const struct {
        const char* what;
        MacroSwaps swaps;
        std::function<void(Record&)> edit;
        std::vector<TRecordChange> listed;
    } cases[] = {
        {"two macros swapped", {{0, 1}}, [](Record&) {}, {Moves({0, 1})}},
        {"swapped and swapped back", {{0, 1}, {1, 0}}, [](Record&) {}, {}},
        {"a page swapped with another", PageSwaps(0, 2), [](Record&) {},
         [] {
             std::vector<TRecordChange> pairs;
             for (int button = 0; button < 12; ++button) {
                 pairs.push_back(Moves({button, 24 + button}));
             }
             return pairs;
         }()},
        // Macro 4 goes to 29, 29 to 16, 16 to 4.
        {"three macros moved round", {{4, 16}, {16, 29}}, [](Record&) {}, {Moves({4, 29, 16})}},
        {"the moved macro edited at its new place",
         {{0, 1}},
         [](Record& r) { PutText(r, Label(1), "Edited"); },
         {Moves({0, 1}), MacroChange(1, {LabelChange("M0.1", "Edited")})}},
        {"a hotkey set to the moved macro's new number, where it started another",
         {{0, 1}},
         [](Record& r) { PutCode(r, 21, StartsMacro(1)); },
         {Moves({0, 1}), HotKeyChange(21, StartsMacro(5), StartsMacro(1))}},
        {"a hotkey that follows its macro set back to the old number",
         {{0, 1}},
         [](Record& r) { PutCode(r, 20, StartsMacro(0)); },
         {Moves({0, 1}), HotKeyChange(20, StartsMacro(1), StartsMacro(0))}},
        {"two empty macros swapped, which changes no byte", {{100, 101}}, [](Record&) {}, {}},
        {"two empty macros swapped, one of them started by a hotkey",
         {{101, 102}},
         [](Record&) {},
         {Moves({101, 102})}},
        {"a macro moved onto an empty one", {{7, 103}}, [](Record&) {}, {Moves({7, 103})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMacroOrder order;
        for (const auto& [a, b] : c.swaps) {
            order.Swap(static_cast<int>(a), static_cast<int>(b));
        }
        Record edited = Moved(read, c.swaps);
        c.edit(edited);
        const TRecordChanges changes = ListChanges(read, order, edited);
        EXPECT_EQ(changes.Items, c.listed);
        EXPECT_EQ(changes.Before, Moved(read, c.swaps)) << "the record read, moved";
    }
}

// A label holds nine bytes, of which the editor shows seven: what the last two hold, the save
// keeps as the file has it, and no change of theirs is the player's.
TEST(ChangesTest, ALabelsLastTwoBytesAreNoChangeOfIt) {
    Record read = kRead;
    for (std::size_t i = 0; i < Label(4).size; ++i) {
        read[Label(4).offset + i] = static_cast<std::uint8_t>('a' + i);
    }
    Record edited = read;
    edited[Label(4).offset + 7] = 'x';
    edited[Label(4).offset + 8] = 0;
    EXPECT_TRUE(ListChanges(read, TMacroOrder(), edited).Items.empty());
    edited[Label(4).offset + 6] = 'x';
    EXPECT_EQ(ListChanges(read, TMacroOrder(), edited).Items,
              std::vector<TRecordChange>{MacroChange(4, {LabelChange("abcdefg", "abcdefx")})});
}

class OpenChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteBytes(path, Bytes(kRead.begin(), kRead.end()));
        opts = std::make_unique<TTarnels>(path);
    }

    TempDir dir;
    const std::string path = dir.File("Bob_alpha.opt");
    std::unique_ptr<TTarnels> opts;
};

// The open character's changes are the record in memory against the one last read, with the
// moves made since; a save takes them all, and then there are none.
TEST_F(OpenChangesTest, ThePlayersChangesAreThoseSinceTheLastReadOrSave) {
    EXPECT_TRUE(PlayerChanges(*opts).Items.empty());
    opts->SwapMacros(2, 3);
    TMacro macro = opts->GetMacro(3);
    macro.Lines[0] = "/sit";
    opts->SetMacro(3, macro);
    opts->SetSkill(0, 0x4300);
    EXPECT_EQ(
        PlayerChanges(*opts).Items,
        (std::vector<TRecordChange>{Moves({2, 3}),
                                    MacroChange(3, {LineChange(0, "/say line 0 of 2.1", "/sit")}),
                                    {.Kind = TChangeKind::Skill,
                                     .Index = 0,
                                     .CodeBefore = SkillAt(kRead, 0),
                                     .CodeAfter = 0x4300}}));

    opts->Save();
    EXPECT_TRUE(PlayerChanges(*opts).Items.empty()) << "all of it saved";
    opts->SetInspection("Saved");
    EXPECT_EQ(
        PlayerChanges(*opts).Items,
        (std::vector<TRecordChange>{
            {.Kind = TChangeKind::Inspection, .TextBefore = "Inspected 1", .TextAfter = "Saved"}}));
}

// What another program did to the file: its first record now against the record last read,
// whatever the player changed or moved in memory.
TEST_F(OpenChangesTest, AnotherProgramsChangesAreTheFileNowAgainstTheRecordRead) {
    opts->SwapMacros(0, 1);
    opts->SetInspection("Mine");
    const auto camped = [] {
        Bytes bytes(kRead.begin(), kRead.end());
        PutText(bytes, Line(0, 1), "/camp");
        PutCode(bytes, 50, 65535);
        return bytes;
    };
    const std::vector<TRecordChange> theirs{
        MacroChange(0, {LineChange(1, "/say line 1 of 0.1", "/camp")}),
        HotKeyChange(50, CodeAt(kRead, 50), 65535)};
    using TStatus = TDiskChanges::TStatus;
    const struct {
        const char* what;
        std::function<void()> write;
        TStatus status;
        bool longer;
        std::vector<TRecordChange> listed;
    } cases[] = {
        {"the game's record", [&] { test::WriteBytes(path, camped()); }, TStatus::Compared, false,
         theirs},
        {"the game's record and more",
         [&] {
             Bytes bytes = camped();
             bytes.push_back(7);
             test::WriteBytes(path, bytes);
         },
         TStatus::Compared, true, theirs},
        {"the file as read",
         [&] { test::WriteBytes(path, Bytes(kRead.begin(), kRead.end())); },
         TStatus::Compared,
         false,
         {}},
        {"a file shorter than a record",
         [&] { std::filesystem::resize_file(path, 100); },
         TStatus::Short,
         false,
         {}},
        {"no file", [&] { std::filesystem::remove(path); }, TStatus::Unreadable, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        const TDiskChanges disk = OtherProgramChanges(*opts);
        EXPECT_EQ(disk.Status, c.status);
        EXPECT_EQ(disk.Longer, c.longer);
        EXPECT_EQ(disk.Changes.Items, c.listed);
        EXPECT_EQ(disk.Reason, c.status == TStatus::Unreadable ? "File not found" : "");
    }
}

}  // namespace
}  // namespace tarnel
