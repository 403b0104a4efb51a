/*
 * Tests the hotkey page end to end: what a slot's field shows, which menu item is marked, what a
 * pick writes, and how the page selector behaves. Most tests alter a sample image, write it as a
 * character file and open it, then turn pages and click drop-down buttons. Menus are answered by a
 * handler that must be installed before the click that opens them. Results are read both from the
 * fields and from the model's bytes, so a display that writes by accident is caught. Some tests
 * change the model without telling the window, which makes a redraw, or the lack of one, visible.
 */
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "controls/Popup.h"
#include "controls/Tag.h"
#include "ui/MenuTables.h"

namespace tarnel::ui::test {
namespace {

using controls::Tag;
using tarnel::test::ChangedOffsets;
using tarnel::test::record::PutHotKey;
using Offsets = std::vector<std::size_t>;

// The 100 slots of four bytes fill 12 to 411, so the macros begin right behind them at 412.
constexpr std::size_t kHotKeyOffset = 12;
constexpr std::size_t kMacroOffset = 412;
constexpr std::size_t kMacroSize = 310;
constexpr std::size_t kLabelFieldSize = 9;

// A slot's code as the file holds it: four bytes, most significant first.
std::array<std::uint8_t, 4> Stored(std::uint32_t code) {
    // Shifting gives the same order on any machine: 0x05000400 becomes 05 00 04 00.
    return {static_cast<std::uint8_t>(code >> 24), static_cast<std::uint8_t>(code >> 16),
            static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
}

void PutLabel(Bytes& image, int macro, const std::string& label) {
    // macro counts from 0: macro 5 begins at 412 + 5 * 310 = 1962, and its label is the first
    // field there.
    const auto field = image.begin() + kMacroOffset + kMacroSize * macro;
    // Clearing the whole field first keeps the tail of a longer old label from showing behind a
    // shorter new one. The label must fit the nine bytes, as its length isn't checked.
    std::fill(field, field + kLabelFieldSize, 0);
    std::copy(label.begin(), label.end(), field);
}

// The items that show a mark, by object name, or by caption for the unnamed macro items.
QStringList Marked(const QMenu& menu) {
    // Gathers every marked item instead of stopping at the first, so a mark left over from an
    // earlier opening shows up in the comparison.
    QStringList marked;
    controls::ForEachMenuItem(menu, [&marked](QAction* item) {
        if (item->isChecked()) {
            marked << (item->objectName().isEmpty() ? item->text() : item->objectName());
        }
    });
    return marked;
}

// The item of that object name, or of that caption for the unnamed macro items.
QAction* Named(const QMenu& menu, const QString& name) {
    // Uses the same naming rule as Marked. A macro item is therefore found by its current caption,
    // and a test has to give the macro its label first.
    return controls::FindMenuItem(menu, [&name](const QAction* item) {
        return (item->objectName().isEmpty() ? item->text() : item->objectName()) == name;
    });
}

class HotKeyEditorTest : public WindowTest {
  protected:
    // Opens a character whose image is SampleImage() changed by edit.
    template <typename Edit>
    TForm1& OpenWith(Edit edit) {
        // The member keeps the bytes as written to disk, so a test can later compare the model
        // with them.
        image = SampleImage();
        edit(image);
        path = WriteCharacter("Bob_alpha.opt", image);
        TForm1& window = Start();
        Open("Bob_alpha.opt");
        return window;
    }

    // Field and drop-down button at position 0..9 of the page.
    QLineEdit* Field(int position) {
        // The fields are Edit8 to Edit17, so position 3 is Edit11.
        return Window().findChild<QLineEdit*>(QString("Edit%1").arg(8 + position));
    }
    QAbstractButton* Button(int position) {
        // The buttons are SpeedButton2 to SpeedButton11, in the same order as the fields.
        return Window().findChild<QAbstractButton*>(QString("SpeedButton%1").arg(2 + position));
    }

    // The text the HotKeys tab shows for slot, after turning to its page.
    QString Shown(int slot) {
        // Slot 17 is on page 17 / 10 + 1 = 2 at position 7. The page stays turned afterwards.
        Form().SpinEdit3->SetValue(slot / 10 + 1);
        return Field(slot % 10)->text();
    }

    Bytes image;
    std::string path;
};

TEST_F(HotKeyEditorTest, ASlotShowsTheCaptionOfTheFirstItemCarryingItsCodeElseItsHexDigits) {
    struct Case {
        const char* what;
        std::uint32_t stored;
        const char* shown;
    };
    // The index of a case is its slot, so the 18 cases run over onto page 2. In the codes for
    // macros the third byte is the macro's index from 0: 0x04000500 is macro 5, and 0x77 in
    // 0x04007700 is 119, the last. A code matches as a whole, so one stray bit is enough to fall
    // back to hex digits.
    const Case cases[] = {
        {"empty", 0x0000FFFF, "Empty"},
        {"all zero reads as empty", 0x00000000, "Empty"},
        {"combat action", 0x01000000, "Melee Attack"},
        {"combat skill button", 0x02000200, "Combat Skill #3"},
        {"ability button", 0x03000500, "Skill #6"},
        {"macro, by its label", 0x04000500, "Heal"},
        {"last macro, empty label", 0x04007700, "[Empty]"},
        {"inventory, out of menu order", 0x05000400, "Ear #2 (Right)"},
        {"main-window command", 0x06000B00, "Effects"},
        {"spell gem", 0x07000700, "Spell #8"},
        {"last bag slot", 0x05001D00, "Inventory #8"},
        {"the Combat head's own tag", 0x00000001, "&Combat"},
        {"top bit set", 0xFFFFFFFF, "FFFFFFFF"},
        {"known category, unknown item", 0x05000000, "05000000"},
        {"main-window command past the last", 0x06000C00, "06000C00"},
        {"unknown category", 0x08000000, "08000000"},
        {"stray low bits", 0x01000001, "01000001"},
        {"hex letters in upper case", 0x0000ABCD, "0000ABCD"},
    };
    OpenWith([&cases](Bytes& record) {
        for (int slot = 0; slot < std::ssize(cases); ++slot) {
            PutHotKey(record, slot, Stored(cases[slot].stored));
        }
        // The labels are set here because the captions expected for the two macro slots come from
        // them.
        PutLabel(record, 5, "Heal");
        PutLabel(record, 119, "");
    });
    for (int slot = 0; slot < std::ssize(cases); ++slot) {
        SCOPED_TRACE(cases[slot].what);
        EXPECT_EQ(Shown(slot), cases[slot].shown);
    }
    EXPECT_EQ(ChangedOffsets(image, Probe().Image()), Offsets{})
        << "showing writes nothing, the all-zero slot included";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A label the macro no longer has is no name for it: the page shown names the kept one at once,
// and stays the page shown.
TEST_F(HotKeyEditorTest, AMacroSlotShowsTheKeptLabelAtOnce) {
    OpenWith([](Bytes& record) {
        // Slots 12 and 13 are positions 2 and 3 of page 2. The second points to another macro and
        // must not change when the first one's label does.
        PutHotKey(record, 12, Stored(0x04000500));
        PutHotKey(record, 13, Stored(0x04000600));
        PutLabel(record, 5, "Heal");
        PutLabel(record, 6, "Buff");
    });
    Form().SpinEdit3->SetValue(2);
    ASSERT_EQ(Field(2)->text(), "Heal");

    struct Keep {
        const char* label;
        const char* shown;
    };
    // The empty label comes second, so it has to replace a name that was just shown.
    for (const Keep& keep : {Keep{"Rest", "Rest"}, Keep{"", "[Empty]"}}) {
        SCOPED_TRACE(keep.label);
        // Number 6 in the selector is macro index 5, the one slot 12 refers to.
        Form().SpinEdit1->SetValue(6);
        Form().Edit6->setText(keep.label);
        Form().KeepMacro->trigger();
        EXPECT_EQ(Probe().MacroItem(120 + 5)->text(), keep.shown);
        EXPECT_EQ(Form().SpinEdit3->Value(), 2);
        EXPECT_EQ(Field(2)->text(), keep.shown);
        EXPECT_EQ(Field(3)->text(), "Buff") << "another macro's slot";
    }
    // Keeping the label does change the macro's bytes, so the comparison is limited to the hotkey
    // bytes, 12 to 411.
    const std::vector<std::uint8_t> now = Probe().Image();
    EXPECT_TRUE(std::equal(now.begin() + kHotKeyOffset, now.begin() + kMacroOffset,
                           image.begin() + kHotKeyOffset))
        << "showing the page writes no hotkey";
}

TEST_F(HotKeyEditorTest, TheMenuMarksTheItemCarryingTheSlotsCodeAndNothingElse) {
    struct Case {
        const char* what;
        std::uint32_t stored;
        QStringList marked;
    };
    // In this order each opening has to clear the mark the one before left.
    const Case cases[] = {
        {"inventory slot", 0x05000400, {"Ear2"}},
        {"known category, unknown item", 0x05000000, {}},
        {"all zero", 0x00000000, {"EmptyHK"}},
        {"code 1 marks the Combat head", 0x00000001, {"CombatHK"}},
        {"top bit set", 0xFFFFFFFF, {}},
        {"macro item", 0x04000500, {"Heal"}},
        {"empty", 0x0000FFFF, {"EmptyHK"}},
    };
    OpenWith([&cases](Bytes& record) {
        for (int slot = 0; slot < std::ssize(cases); ++slot) {
            // The cases start at slot 10, the first of page 2, so a mistake that ignores the page
            // would give the wrong slot.
            PutHotKey(record, 10 + slot, Stored(cases[slot].stored));
        }
        PutLabel(record, 5, "Heal");
    });
    Form().SpinEdit3->SetValue(2);
    const Bytes before = Probe().Image();

    QStringList marked;
    QPoint at;
    // The marks are read while the menu is open, then returning no action dismisses it. Both
    // results go into the outer variables, which the loop checks after the click returns.
    ChoosePopupItems([&](QMenu& menu, const QPoint& where) -> QAction* {
        EXPECT_EQ(&menu, Probe().PopupMenu1());
        marked = Marked(menu);
        at = where;
        return nullptr;
    });
    for (int position = 0; position < std::ssize(cases); ++position) {
        SCOPED_TRACE(cases[position].what);
        QAbstractButton* button = Button(position);
        button->click();
        EXPECT_EQ(Probe().HotKeySlot(), 10 + position);
        // Comparing the whole list also fails on an extra mark. An all-zero slot and 0x0000FFFF
        // both mark EmptyHK.
        EXPECT_EQ(marked, cases[position].marked);
        EXPECT_EQ(
            at, Form().TabSheet3->mapToGlobal(QPoint(button->x(), button->y() + button->height())));
    }
    EXPECT_EQ(ChangedOffsets(before, Probe().Image()), Offsets{}) << "dismissing writes nothing";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(HotKeyEditorTest, PickingAnActionWritesExactlyTheSlotsBytesAndRedrawsThePage) {
    struct Case {
        const char* what;
        int page;
        int position;
        int slot;
        const char* item;
        std::array<std::uint8_t, 4> bytes;
        const char* shown;
    };
    // The slot is (page - 1) * 10 + position: page 3, position 3 gives 23. The last case returns
    // to that slot, so a pick must also replace a code picked earlier.
    const Case cases[] = {
        {"inventory slot", 3, 3, 23, "Ear2", {0x05, 0x00, 0x04, 0x00}, "Ear #2 (Right)"},
        {"Empty over all zero", 1, 0, 0, "EmptyHK", {0x00, 0x00, 0xFF, 0xFF}, "Empty"},
        {"last slot", 10, 9, 99, "Spell8", {0x07, 0x00, 0x07, 0x00}, "Spell #8"},
        {"last macro", 5, 6, 46, "Rest", {0x04, 0x00, 0x77, 0x00}, "Rest"},
        {"again", 3, 3, 23, "RangeAttackHotKey", {0x01, 0x00, 0x01, 0x00}, "Range Attack"},
    };
    OpenWith([](Bytes& record) {
        PutHotKey(record, 0, Stored(0));
        PutLabel(record, 119, "Rest");
    });
    const char* item = nullptr;
    // item is captured by reference, so this one handler serves each case, provided item is set
    // before the click.
    ChoosePopupItems([&item](QMenu& menu, const QPoint&) -> QAction* { return Named(menu, item); });
    for (const Case& pick : cases) {
        SCOPED_TRACE(pick.what);
        item = pick.item;
        Form().SpinEdit3->SetValue(pick.page);
        // A neighbour changed behind the page's back shows only if the whole page is redrawn.
        const int neighbour = pick.position == 9 ? 8 : pick.position + 1;
        Probe().ChangeUnannounced([&](TTarnels& opts) {
            // Subtracting the position gives the page's first slot. For slot 99 that is 90, and
            // neighbour 8 makes it 98, as position 9 has no neighbour after it on the page.
            opts.SetHotKey(pick.slot - pick.position + neighbour, 0x06000000);
        });
        // Taken after the neighbour's change and before the click, so the picked slot's four bytes
        // are the one difference expected.
        Bytes expected = Probe().Image();
        PutHotKey(expected, pick.slot, pick.bytes);

        Button(pick.position)->click();
        EXPECT_EQ(Probe().HotKeySlot(), pick.slot);
        EXPECT_EQ(ChangedOffsets(expected, Probe().Image()), Offsets{});
        EXPECT_EQ(Field(pick.position)->text(), pick.shown);
        // "Who" is the caption of 0x06000000, the code given to the neighbour behind the page's
        // back.
        EXPECT_EQ(Field(neighbour)->text(), "Who");
    }
    Form().Save1->trigger();
    const Bytes saved = tarnel::test::ReadBytes(path);
    EXPECT_EQ(ChangedOffsets(Probe().Image(), saved), Offsets{});
    // Slot 0 was all zero in the file. Picking Empty must store 00 00 FF FF, although the field
    // reads "Empty" for either code.
    EXPECT_EQ(Bytes(saved.begin() + 12, saved.begin() + 16), (Bytes{0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Every fixed action of the menu, whatever its submenu, is picked into a slot as it is listed:
// the slot stores the action's own code and shows its own caption.
TEST_F(HotKeyEditorTest, EveryListedActionIsPickedWithItsOwnCodeAndCaption) {
    OpenWith([](Bytes&) {});
    QString item;
    ChoosePopupItems([&item](QMenu& menu, const QPoint&) -> QAction* { return Named(menu, item); });
    // Flattens the table to rows and their direct children. The pointers are used after the loop,
    // so the rows have to outlive it.
    std::vector<const MenuRow*> actions;
    for (const MenuRow& row : HotKeyMenuRows()) {
        actions.push_back(&row);
        for (const MenuRow& child : row.children) {
            actions.push_back(&child);
        }
    }
    int picked = 0;
    for (const MenuRow* row : actions) {
        // Rows with another click handler are skipped, as picking them isn't expected to store a
        // code.
        if (row->click != MenuClick::HKMenuClick) {
            continue;
        }
        SCOPED_TRACE(row->name);
        // Without this reset, a pick that wrote nothing could pass on the code left by the row
        // before.
        Probe().Opts()->SetHotKey(0, 0x09000000);  // a code no item carries
        item = row->name;
        Button(0)->click();
        EXPECT_EQ(Probe().Opts()->GetHotKey(0), row->tag);
        EXPECT_EQ(Field(0)->text(), row->caption);
        ++picked;
    }
    // Guards against passing without having picked anything, should no row match the filter.
    EXPECT_GT(picked, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(HotKeyEditorTest, EachButtonCarriesTheSlotAndHintOfItsPositionOnThePageShown) {
    // The steps of OpenWith are spelled out here because the buttons must be checked between the
    // start and the opening of a file.
    image = SampleImage();
    WriteCharacter("Bob_alpha.opt", image);
    Start();
    for (int position = 0; position < 10; ++position) {
        EXPECT_EQ(Tag(Button(position)), 0);
        EXPECT_EQ(Button(position)->statusTip(), "");
    }
    Open("Bob_alpha.opt");

    struct Case {
        int page;
        int position;
        qint64 tag;
        const char* hint;
    };
    // The tag counts slots from 0 and the hint from 1: page 3, position 3 has tag 23 and "Hotkey
    // #24".
    const Case cases[] = {
        {1, 0, 0, "Hotkey #1"},    {1, 9, 9, "Hotkey #10"},    {3, 3, 23, "Hotkey #24"},
        {10, 0, 90, "Hotkey #91"}, {10, 9, 99, "Hotkey #100"}, {2, 5, 15, "Hotkey #16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        Form().SpinEdit3->SetValue(c.page);
        EXPECT_EQ(Tag(Button(c.position)), c.tag);
        EXPECT_EQ(Button(c.position)->statusTip(), c.hint);
    }

    Form().SpinEdit3->SetValue(10);
    const QStringList hints = {"Hotkey #91", "Hotkey #92", "Hotkey #93", "Hotkey #94",
                               "Hotkey #95", "Hotkey #96", "Hotkey #97", "Hotkey #98",
                               "Hotkey #99", "Hotkey #100"};
    for (int position = 0; position < 10; ++position) {
        EXPECT_EQ(Button(position)->statusTip(), hints[position]);
    }

    Form().Close1->trigger();
    EXPECT_EQ(Tag(Button(9)), 99) << "closing keeps the last tags and hints";
    EXPECT_EQ(Button(9)->statusTip(), "Hotkey #100");
}

TEST_F(HotKeyEditorTest, TheSelectorAtEitherEndStaysThereWithoutRedrawing) {
    OpenWith([](Bytes&) {});
    controls::SpinEdit& selector = *Form().SpinEdit3;
    QSignalSpy changed(&selector, &controls::SpinEdit::Changed);

    struct Case {
        int at;
        Qt::Key outward;
        Qt::Key inward;
        int slot;  // the first slot of the end page
    };
    // One pass per end of the selector: page 10 begins at slot 90, page 1 at slot 0. The outward
    // key would leave the range, the inward one moves a page back into it.
    for (const Case& c :
         {Case{10, Qt::Key_Up, Qt::Key_Down, 90}, Case{1, Qt::Key_Down, Qt::Key_Up, 0}}) {
        SCOPED_TRACE(c.at);
        selector.SetValue(c.at);
        const QString before = Field(0)->text();
        // The text must differ from the one written next, or the checks for a redraw would prove
        // nothing.
        ASSERT_NE(before, "Melee Attack");
        // Done after the page is shown, so the field still holds the old text until something
        // redraws it.
        Probe().ChangeUnannounced([&c](TTarnels& opts) { opts.SetHotKey(c.slot, 0x01000000); });
        // Drops any signal from SetValue, so that the counts below belong to the key presses
        // alone.
        changed.clear();

        QTest::keyClick(&selector, c.outward);
        EXPECT_EQ(selector.Value(), c.at);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(Field(0)->text(), before) << "the page was redrawn";

        // Moving in and back out redraws: the change made behind the page's back shows now.
        QTest::keyClick(&selector, c.inward);
        // From page 10 the two keys go to 9 and back to 10, which makes the two signals counted
        // below.
        QTest::keyClick(&selector, c.outward);
        EXPECT_EQ(selector.Value(), c.at);
        EXPECT_EQ(changed.count(), 2);
        EXPECT_EQ(Field(0)->text(), "Melee Attack");
    }
}

}  // namespace
}  // namespace tarnel::ui::test
