// Option files and exchange files no game would write, through the whole window: each opens, is
// shown in every editor, edited, imported where it is an exchange file, and saved, and every byte
// outside what the edits wrote comes back as it was.
#include <QAbstractButton>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "controls/Popup.h"
#include "controls/Tag.h"
#include "platform/IniFile.h"
#include "ui/Codec.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::ReadBytes;
using Range = std::pair<std::size_t, std::size_t>;  // first byte, byte count

constexpr std::size_t kRecord = TTarnels::kRecordSize;
// Nine label bytes and five lines of 60 end at 9 + 5 * 60 = 309, the offset at which the colour
// byte is set further down.
constexpr std::size_t kLabelField = 9;
constexpr std::size_t kLineField = 60;
const Range kMacro0{TTarnels::kMacroOffset, TTarnels::kMacroSize};
// Covers every macro record in one range, for the case where an import has rewritten them all.
const Range kAllMacros{TTarnels::kMacroOffset, TTarnels::kMacroSize* TTarnels::kMacroCount};
const Range kHotKey0{TTarnels::kHotKeyOffset, 4};
const Range kSkill0{TTarnels::kSkillOffset, 2};
const Range kInspection{TTarnels::kInspectionOffset, TTarnels::kInspectionSize};

// index counts from 0, while the window's selector counts from 1. With the macros at 412 and
// records of 310 bytes, index 2 starts at 412 + 620 = 1032.
std::size_t MacroAt(int index) {
    return TTarnels::kMacroOffset + TTarnels::kMacroSize * static_cast<std::size_t>(index);
}

// Every text field full of control characters, C1 bytes, line breaks and '&', and no zero byte.
void HostileTexts(Bytes& image) {
    // The alphabet comes to 67 values: 31 from 0x01 to 0x1F, 33 from 0x7F to 0x9F, and the three
    // added last.
    std::vector<std::uint8_t> alphabet;
    for (int b = 1; b < 0x20; ++b) {
        alphabet.push_back(static_cast<std::uint8_t>(b));
    }
    for (int b = 0x7F; b < 0xA0; ++b) {
        alphabet.push_back(static_cast<std::uint8_t>(b));
    }
    alphabet.insert(alphabet.end(), {'&', 0xA0, 0xFF});
    // n runs on from one field to the next instead of restarting. A macro takes 309 bytes, and 309
    // modulo 67 is 41, so neighbouring macros start at different places in the alphabet and hold
    // different texts.
    std::size_t n = 0;
    const auto fill = [&](std::size_t offset, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            image[offset + i] = alphabet[n++ % alphabet.size()];
        }
    };
    // The label and the lines are filled, but the colour byte behind them keeps its sample value.
    for (int m = 0; m < TTarnels::kMacroCount; ++m) {
        fill(MacroAt(m), kLabelField);
        for (int k = 0; k < TMacro::kLineCount; ++k) {
            fill(MacroAt(m) + kLabelField + kLineField * k, kLineField);
        }
    }
    fill(kInspection.first, kInspection.second);
}

// size counts bytes, not slots: 400 covers 100 hotkeys of four bytes, and 20 covers ten skills of
// two.
void FillSlots(Bytes& image, std::size_t offset, std::size_t size, std::uint8_t value) {
    std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(offset), size, value);
}

// Offsets outside ranges where the two images differ.
std::vector<std::size_t> ChangedOutside(const Bytes& before, const Bytes& after,
                                        const std::vector<Range>& ranges) {
    // Ranges are half open, so a range of 4 bytes at 12 covers 12 to 15 and a change at 16 is
    // reported. They may overlap, and with an empty list every changed offset comes back.
    std::vector<std::size_t> changed;
    for (std::size_t i : tarnel::test::ChangedOffsets(before, after)) {
        const bool inside = std::any_of(ranges.begin(), ranges.end(), [i](const Range& r) {
            return i >= r.first && i < r.first + r.second;
        });
        if (!inside) {
            changed.push_back(i);
        }
    }
    return changed;
}

// Section n carries its own number in label, colour and line, so a value that lands in the wrong
// macro is noticed. Counts above 120 give sections that no macro corresponds to.
std::string ExchangeOfSections(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text +=
            "[Macro" + n + "]\r\nLabel=L" + n + "\r\nColor=" + n + "\r\nLine0=line " + n + "\r\n";
    }
    return text + "[Macro5]\r\nLabel=Later\r\n";  // only the first section of a name counts
}

// Both the label and Line1 are far longer than their fields. The closing y of Line1 lies past the
// cut at 59 characters, so it must not turn up in the macro.
std::string ExchangeWithLongValue() {
    const std::string big(5 * 1024 * 1024, 'x');
    return "[Macro0]\r\nLabel=" + big + "\r\nLine1=" + big +
           "y\r\nColor=7\r\n[Macro1]\r\nLine4=" + big + "\r\n";
}

// Random bytes but NUL, which would make them no text at all: such a file is refused.
std::string RandomText(std::size_t size) {
    // A fixed seed gives the same text on each run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t word = random();
        // Each 64-bit word yields eight characters, lowest byte first. The second condition stops
        // inside the last word when size is not a multiple of eight.
        for (std::size_t j = 0; j < 8 && i + j < size; ++j) {
            bytes[i + j] = static_cast<char>(word >> (8 * j));
        }
    }
    std::replace(bytes.begin(), bytes.end(), '\0', '\x01');
    return bytes;
}

class HostileInputTest : public WindowTest {
  protected:
    // Returns a copy, so a snapshot taken before an edit can still be compared after it.
    Bytes Model() { return Bytes(Probe().Opts()->Data().begin(), Probe().Opts()->Data().end()); }

    // Runs once per case within a test: it overwrites the character file, starts the window and
    // opens the file again. It returns void because the ASSERT macros need that.
    void OpenImage(const Bytes& image) {
        WriteCharacter("Bob_alpha.opt", image);
        Start();
        Open("Bob_alpha.opt");
        ASSERT_NE(Probe().Opts(), nullptr) << errors.join("; ").toStdString();
    }

    // Every macro in the selector, every hotkey page with each slot's menu opened, every skill
    // menu and the colour menu; each editor must show exactly what the model holds.
    void ShowEverything() {
        TForm1& window = Window();
        // Answering each popup with no action dismisses it, so the clicks below open menus without
        // choosing from them. The handler has to be in place before the first click.
        ChoosePopupItems([](QMenu&, const QPoint&) -> QAction* { return nullptr; });
        for (int number = 1; number <= TTarnels::kMacroCount; ++number) {
            Form().SpinEdit1->SetValue(number);
            // The selector's number is one more than the model's index: number 1 shows
            // GetMacro(0).
            const TMacro macro = Probe().Opts()->GetMacro(number - 1);
            ASSERT_EQ(Form().Edit6->text(), FromAnsi(macro.Label)) << "macro " << number;
            ASSERT_EQ(Form().Edit5->text(), FromAnsi(macro.Lines[4])) << "macro " << number;
            // The colour menu's tag follows the macro shown, and is read before the button opens
            // the menu.
            ASSERT_EQ(controls::Tag(Probe().PopupMenu3()), macro.Color);
            Form().ColorButton->click();
        }
        for (int page = 1; page <= 10; ++page) {
            Form().SpinEdit3->SetValue(page);
            for (int position = 0; position < 10; ++position) {
                // SpeedButton2 to SpeedButton11 are the ten positions of a page. Page 3, position
                // 4 is SpeedButton6 and must report slot 2 * 10 + 4 = 24.
                window.findChild<QAbstractButton*>(QString("SpeedButton%1").arg(2 + position))
                    ->click();
                ASSERT_EQ(Probe().HotKeySlot(), (page - 1) * 10 + position);
            }
        }
        for (int slot = 0; slot < TTarnels::kSkillCount; ++slot) {
            window.findChild<QAbstractButton*>(QString("SpeedButton%1").arg(12 + slot))->click();
        }
        // Back to the first macro and first page, with the popup handler removed, so that the
        // edits that follow start from a known state.
        Form().SpinEdit1->SetValue(1);
        Form().SpinEdit3->SetValue(1);
        ChoosePopupItems({});
    }

    // Picks the menu item of that object name from the next popup.
    void Pick(QAbstractButton* button, const char* item) {
        // The handler is set for this one click and cleared after it, so a later popup can't pick
        // the same item again.
        ChoosePopupItems([item](QMenu& menu, const QPoint&) -> QAction* {
            return controls::FindMenuItem(
                menu, [item](const QAction* candidate) { return candidate->objectName() == item; });
        });
        button->click();
        ChoosePopupItems({});
    }

    // Keep Macro on macro 1 as shown, a hotkey and a skill picked for slot 0, the memo's text
    // replaced by typing. Checks what each wrote; returns the ranges they may change.
    std::vector<Range> EditEverything() {
        TForm1& window = Window();
        // Read before Keep Macro runs, to have something to compare its result with. The checks
        // here are EXPECT, since ASSERT can't be used in a function that returns a value.
        const TMacro shown = Probe().Opts()->GetMacro(0);
        Form().SpinEdit1->SetValue(1);
        Form().KeepMacro->trigger();
        EXPECT_EQ(Probe().Opts()->GetMacro(0), shown) << "Keep Macro changed what it only showed";

        Form().SpinEdit3->SetValue(1);
        Pick(window.findChild<QAbstractButton*>("SpeedButton2"), "Ear2");
        EXPECT_EQ(Probe().Opts()->GetHotKey(0), 0x05000400u);
        Pick(window.findChild<QAbstractButton*>("SpeedButton12"), "Beg1");
        EXPECT_EQ(Probe().Opts()->GetSkill(0), 0x4300);

        Form().Memo1->setFocus();
        // With the whole text selected, the first key typed replaces it. Otherwise the old text
        // would remain around "Hi" and the comparison would fail.
        Form().Memo1->SelectAll();
        QTest::keyClicks(Form().Memo1, "Hi");
        EXPECT_EQ(Probe().Opts()->GetInspection(), "Hi");
        return {kMacro0, kHotKey0, kSkill0, kInspection};
    }

    // Saves and compares the file with original outside ranges, and with the model inside.
    void SaveAndCompare(const Bytes& original, const std::vector<Range>& ranges) {
        Form().Save1->trigger();
        // Reading the file back checks what reached the disk; comparing it with the model alone
        // would miss damage that both share, hence the second comparison with the original bytes.
        const Bytes saved = ReadBytes(game.File("Bob_alpha.opt"));
        EXPECT_EQ(saved, Model());
        EXPECT_EQ(ChangedOutside(original, saved, ranges), std::vector<std::size_t>{});
        // The backup must equal the file as it was opened, which is why the tests remove an older
        // one before each case.
        EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), original);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    }
};

TEST_F(HostileInputTest, OptionFilesOfExtremeContentOpenShowEditAndSaveWhole) {
    const struct {
        const char* what;
        std::function<void(Bytes&)> make;
    } cases[] = {
        {"text fields without a zero byte, full of control and C1 characters", HostileTexts},
        {"every hotkey slot FFFFFFFF",
         [](Bytes& image) { FillSlots(image, TTarnels::kHotKeyOffset, 400, 0xFF); }},
        {"every hotkey slot zero",
         [](Bytes& image) { FillSlots(image, TTarnels::kHotKeyOffset, 400, 0x00); }},
        {"every skill FFFF",
         [](Bytes& image) { FillSlots(image, TTarnels::kSkillOffset, 20, 0xFF); }},
        {"every colour byte 255",
         [](Bytes& image) {
             for (int m = 0; m < TTarnels::kMacroCount; ++m) {
                 // 309 is the last byte of a 310-byte macro record, just behind the fifth line.
                 image[MacroAt(m) + 309] = 255;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors and the backup outlast a pass of the loop, so both are cleared; otherwise an
        // earlier case could fail this one or supply its backup.
        errors.clear();
        std::filesystem::remove(game.File("Bob_alpha.bak"));
        Bytes image = SampleImage();
        c.make(image);
        OpenImage(image);
        ShowEverything();
        // This must come before the edits: any difference here was made by merely showing the
        // editors.
        EXPECT_EQ(Model(), image) << "showing wrote into the model";
        // The argument is evaluated first, so the edits are finished before the save begins.
        SaveAndCompare(image, EditEverything());
    }
}

TEST_F(HostileInputTest, HugeAndOddExchangeFilesImportWithoutHarm) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"12 MB of random text", RandomText(12 * 1024 * 1024)},
        {"10,000 sections", ExchangeOfSections(10000)},
        {"values of 5 MB", ExchangeWithLongValue()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        std::filesystem::remove(game.File("Bob_alpha.bak"));
        const std::string exchange = game.File("hostile.tnm");
        tarnel::test::WriteText(exchange, c.text);
        const Bytes image = SampleImage();
        OpenImage(image);

        // The answer to the file dialog has to be set before the menu item asks for it.
        dialogAnswer = QString::fromStdString(exchange);
        Form().AllMacros2->trigger();
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        // What the exchange file says, read on its own; the window must hold and list the same.
        const IniFile ini(exchange);
        for (int i = 0; i < TTarnels::kMacroCount; ++i) {
            const std::string section = "Macro" + std::to_string(i);
            const TMacro macro = Probe().Opts()->GetMacro(i);
            // Labels are cut to 7 characters and lines to 59. A macro without a section reads as
            // empty text and colour 0, so the import must clear it rather than leave its sample
            // content.
            ASSERT_EQ(macro.Label, ini.ReadString(section, "Label", "").substr(0, 7)) << i;
            ASSERT_EQ(macro.Lines[1], ini.ReadString(section, "Line1", "").substr(0, 59)) << i;
            ASSERT_EQ(macro.Color, static_cast<std::uint8_t>(ini.ReadInteger(section, "Color", 0)))
                << i;
            // The macros' menu items are numbered from 120, so macro 5 is item 125. Its caption
            // must follow the imported label.
            ASSERT_EQ(Probe().MacroItem(120 + i)->text(), TForm1Probe::MacroCaption(macro.Label));
        }
        EXPECT_EQ(ChangedOutside(image, Model(), {kAllMacros}), std::vector<std::size_t>{});

        ShowEverything();
        std::vector<Range> edited = EditEverything();
        // The saved file is compared with the image from before the import, so every macro may
        // differ, not just the one edited.
        edited.push_back(kAllMacros);
        SaveAndCompare(image, edited);
    }
}

TEST_F(HostileInputTest, ExportIntoAFileOfTenThousandSectionsReplacesOnlyTheMacroKeys) {
    const std::string exchange = game.File("many.tnm");
    tarnel::test::WriteText(exchange, ExchangeOfSections(10000));
    OpenImage(SampleImage());
    // Number 3 in the selector is index 2, so the new label is expected in section Macro2.
    Form().SpinEdit1->SetValue(3);
    Form().Edit6->setText("New");
    Form().KeepMacro->trigger();

    dialogAnswer = QString::fromStdString(exchange);
    Form().AllMacros1->trigger();
    const IniFile after(exchange);
    EXPECT_EQ(after.ReadString("Macro2", "Label", ""), "New");
    // The section held 119 before the export and must now hold the last macro's colour. The
    // default of -1 tells a missing key from a stored colour.
    EXPECT_EQ(after.ReadInteger("Macro119", "Color", -1), Probe().Opts()->GetMacro(119).Color);
    // Macro120 is the first section past the last macro, and this and the two checks after it show
    // that such sections keep their old values.
    EXPECT_EQ(after.ReadString("Macro120", "Label", ""), "L120");
    EXPECT_EQ(after.ReadString("Macro9999", "Line0", ""), "line 9999");
    EXPECT_EQ(after.ReadInteger("Macro200", "Color", -1), 200);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
