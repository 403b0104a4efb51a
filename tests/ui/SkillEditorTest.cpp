/*
 * Checks how the window shows and edits the ten skill slots of a character's record. A test writes
 * chosen codes into a record image, opens it as a file, then clicks a slot's button. That click
 * records the slot and opens the one skill menu, where the handler given to ChoosePopupItems picks
 * an item or dismisses it, so the handler has to be in place before the click. A pick stores the
 * item's code in the model and redraws the fields. Comparing whole images byte by byte shows that
 * nothing else changed.
 */
#include <QAbstractButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "controls/Popup.h"
#include "controls/Tag.h"
#include "ui/MenuTables.h"

namespace tarnel::ui::test {
namespace {

namespace record = tarnel::test::record;

using tarnel::test::ChangedOffsets;
using Offsets = std::vector<std::size_t>;
using Stored = std::array<std::uint8_t, 2>;

// Slot n starts at 37612 + 2 * n, so slot 9 takes bytes 37630 and 37631, right before the
// inspection text.
constexpr std::size_t kSkillOffset = 37612;

// A skill slot in the file: two bytes, high byte first.
template <typename Image>
void PutSkill(Image& image, int slot, const Stored& bytes) {
    // Nothing checks the range here: slot must be 0 to 9 and image must already have its full
    // length.
    std::copy(bytes.begin(), bytes.end(), image.begin() + kSkillOffset + 2 * slot);
}

// Splits a code into the file's byte order whatever the machine's own: 0x4300 gives 0x43, 0x00.
// The second cast keeps just the low eight bits.
Stored HighFirst(std::uint16_t code) {
    return {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
}

// Keeps the image as it was written to disk, so that a test can tell later whether the model has
// moved away from it.
class SkillEditorTest : public WindowTest {
  protected:
    // Opens a character whose ten skill slots hold codes.
    TForm1& OpenWith(const std::array<std::uint16_t, 10>& codes) {
        image = SampleImage();
        for (int slot = 0; slot < 10; ++slot) {
            PutSkill(image, slot, HighFirst(codes[slot]));
        }
        path = WriteCharacter("Bob_alpha.opt", image);
        TForm1& window = Start();
        Open("Bob_alpha.opt");
        return window;
    }

    // Field and drop-down button of slot 0..9; slots 6 to 9 are on the Combat tab.
    QLineEdit* Field(int slot) {
        // Slots 0 to 9 are Edit18 to Edit27 and, below, SpeedButton12 to SpeedButton21. findChild
        // gives null for a name that is not there and the tests use the result unchecked, so
        // renaming a widget means changing these numbers too.
        return Window().findChild<QLineEdit*>(QString("Edit%1").arg(18 + slot));
    }
    QAbstractButton* Button(int slot) {
        return Window().findChild<QAbstractButton*>(QString("SpeedButton%1").arg(12 + slot));
    }

    Bytes image;
    std::string path;
};

TEST_F(SkillEditorTest, ASlotShowsTheCaptionOfTheFirstItemCarryingItsCodeElseFourHexDigits) {
    struct Case {
        const char* what;
        std::uint16_t code;
        const char* shown;
    };
    // A case's index is also its slot, so the Combat tab case has to stay at index 6 or later. The
    // whole code has to match an item: 0x0900 is Bind Wound, but 0x0901 falls back to its digits.
    const Case cases[] = {
        {"empty", 0xFFFF, "Empty"},
        {"zero names the first separator", 0x0000, "-"},
        {"ability skill", 0x0900, "Bind Wound"},
        {"last item", 0x4900, "Taunt"},
        {"skill number the menu lacks", 0x0100, "0100"},
        {"non-zero low byte", 0x0901, "0901"},
        {"ability skill on the Combat tab", 0x7200, "Summon Warder"},
        {"low byte only", 0x00FF, "00FF"},
        {"upper-case digits", 0xAB00, "AB00"},
        {"combat skill", 0x1E00, "Kick"},
    };
    std::array<std::uint16_t, 10> codes{};
    for (int slot = 0; slot < 10; ++slot) {
        codes[slot] = cases[slot].code;
    }
    OpenWith(codes);
    for (int slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE(cases[slot].what);
        EXPECT_EQ(Field(slot)->text(), cases[slot].shown);
    }
    EXPECT_EQ(ChangedOffsets(image, Probe().Image()), Offsets{}) << "showing writes nothing";
}

TEST_F(SkillEditorTest, TheMenuMarksTheItemCarryingTheSlotsCodeAndNothingElse) {
    struct Case {
        const char* what;
        int slot;
        QStringList marked;
    };
    // In this order each opening has to clear the mark the one before left.
    const Case cases[] = {
        {"zero: the last radio item with tag 0", 0, {"DragonPunch1"}},
        {"unknown code", 9, {}},
        {"empty", 1, {"Empty1"}},
        {"combat skill on the Combat tab", 6, {"Taunt1"}},
        {"ability skill", 2, {"Beg1"}},
    };
    // Slots 3, 4, 5, 7 and 8 are just filler; the others hold the codes that the cases above name
    // by slot.
    OpenWith({0x0000, 0xFFFF, 0x4300, 0, 0, 0, 0x4900, 0, 0, 0x0100});
    const Bytes before = Probe().Image();

    QStringList marked;
    QPoint at;
    // Runs while the menu is open and notes its marks and position for the checks after the click.
    // Returning null dismisses the menu without a pick.
    ChoosePopupItems([&](QMenu& menu, const QPoint& where) -> QAction* {
        EXPECT_EQ(&menu, Probe().PopupMenu2());
        marked.clear();
        controls::ForEachMenuItem(menu, [&marked](QAction* item) {
            // A separator with the slot's tag shows no mark.
            if (item->isChecked() && !item->isSeparator()) {
                marked << item->objectName();
            }
        });
        at = where;
        return nullptr;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAbstractButton* button = Button(c.slot);
        button->click();
        EXPECT_EQ(Probe().SkillSlot(), c.slot);
        EXPECT_EQ(marked, c.marked);
        // The menu opens at the button's lower left corner. A widget's x and y are relative to its
        // parent, so it is the parent that maps them to the screen.
        EXPECT_EQ(at, button->parentWidget()->mapToGlobal(
                          QPoint(button->x(), button->y() + button->height())));
    }
    EXPECT_EQ(ChangedOffsets(before, Probe().Image()), Offsets{}) << "dismissing writes nothing";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Every skill the menu lets the player pick is picked into a slot as it is listed: the slot
// stores the skill's own code and shows its own caption. The disabled ones can't be picked.
TEST_F(SkillEditorTest, EveryListedSkillIsPickedWithItsOwnCodeAndCaption) {
    OpenWith({});
    const char* item = nullptr;
    // The handler holds item by reference, so this one handler serves the whole loop, as long as
    // item is set before each click.
    ChoosePopupItems([&item](QMenu& menu, const QPoint&) -> QAction* {
        return controls::FindMenuItem(
            menu, [&item](const QAction* candidate) { return candidate->objectName() == item; });
    });
    int picked = 0;
    for (const MenuRow& row : SkillMenuRows()) {
        if (row.click != MenuClick::CKMenuClick) {
            continue;
        }
        SCOPED_TRACE(row.name);
        // Starting from this code again for each row keeps a pick that stores nothing from passing
        // on the code left by the row before.
        Probe().Opts()->SetSkill(0, 0x9900);  // a code no item carries
        const QString before = Field(0)->text();
        item = row.name;
        Button(0)->click();
        EXPECT_EQ(Probe().Opts()->GetSkill(0), row.enabled ? row.tag : 0x9900);
        EXPECT_EQ(Field(0)->text(), row.enabled ? QString(row.caption) : before);
        picked += row.enabled ? 1 : 0;
    }
    // Without this the test would also pass if the table had no enabled skill to pick.
    EXPECT_GT(picked, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(SkillEditorTest, PickingASkillWritesExactlyTheSlotsTwoBytesAndRedrawsEveryField) {
    struct Case {
        const char* what;
        int slot;
        const char* item;
        std::optional<Stored> bytes;  // none: the pick stores nothing
        const char* shown;
        int neighbour;  // a slot no later case picks
    };
    const Case cases[] = {
        {"ability skill", 0, "Beg1", Stored{0x43, 0x00}, "Beg", 5},
        {"Empty over zero, last slot", 9, "Empty1", Stored{0xFF, 0xFF}, "Empty", 8},
        {"ability skill on the Combat tab", 6, "LayHands1", Stored{0x6B, 0x00}, "Lay Hands", 7},
        {"the same skill in a second slot", 4, "Beg1", Stored{0x43, 0x00}, "Beg", 1},
        {"disabled skill", 3, "ApplyPoison1", std::nullopt, "-", 2},
    };
    // The slots picked with "Empty1" and "ApplyPoison1" start at zero, so the disabled pick must
    // leave the "-" that zero shows.
    OpenWith({0x0100, 0x0100, 0x0100, 0, 0x0100, 0x0100, 0, 0x0100, 0, 0});
    const char* item = nullptr;
    ChoosePopupItems([&item](QMenu& menu, const QPoint&) -> QAction* {
        return controls::FindMenuItem(
            menu, [&item](const QAction* candidate) { return candidate->objectName() == item; });
    });
    for (const Case& pick : cases) {
        SCOPED_TRACE(pick.what);
        item = pick.item;
        // A neighbour changed behind the editor's back shows only if every field is redrawn.
        const int neighbour = pick.neighbour;
        Probe().ChangeUnannounced([&](TTarnels& opts) { opts.SetSkill(neighbour, 0x2A00); });
        const QString neighbourBefore = Field(neighbour)->text();
        // Taken after the neighbour's change, so the only difference allowed is the pick itself:
        // Beg1 in slot 0 puts 0x43, 0x00 at 37612 and 37613.
        Bytes expected = Probe().Image();
        if (pick.bytes) {
            PutSkill(expected, pick.slot, *pick.bytes);
        }

        Button(pick.slot)->click();
        EXPECT_EQ(Probe().SkillSlot(), pick.slot);
        EXPECT_EQ(ChangedOffsets(expected, Probe().Image()), Offsets{});
        EXPECT_EQ(Field(pick.slot)->text(), pick.shown);
        // A stored pick redraws the neighbour as Sneak, the caption of 0x2A00. The disabled pick
        // redraws nothing, so slot 2 still shows 0100 although the model already holds 0x2A00.
        EXPECT_EQ(Field(neighbour)->text(), pick.bytes ? QString("Sneak") : neighbourBefore);
    }
    // Picking Beg for slot 4 as well did not take it away from slot 0: two slots may hold the same
    // skill.
    EXPECT_EQ(Field(0)->text(), "Beg");

    Form().Save1->trigger();
    const Bytes saved = tarnel::test::ReadBytes(path);
    EXPECT_EQ(ChangedOffsets(Probe().Image(), saved), Offsets{});
    // The last skill slot, the two bytes before the inspection text.
    const auto lastSkill = saved.begin() + record::kInspection.offset - 2;
    // Slot 9 holds Empty from the second pick. It is located from the inspection text and not from
    // kSkillOffset, so this also checks that constant against the record's layout.
    EXPECT_EQ(Bytes(lastSkill, lastSkill + 2), (Bytes{0xFF, 0xFF}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
