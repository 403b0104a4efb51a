/*
 * Drives the macro and inspection editors of the main window through their widgets and menu
 * actions, then checks both what the window shows and what the open record or the saved file
 * holds. Most tests write a character file with known macros, start a window, open that file and
 * only then act on it. Macro fields reach the record when KeepMacro is triggered, while memo text
 * reaches it with the edit itself; both reach the disk through Save1. File dialogs are answered
 * from dialogAnswer, which must be set before the command that asks, and reported failures collect
 * in errors and errorReasons.
 */
#include <QApplication>
#include <QClipboard>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <numeric>

#include "RecordItems.h"
#include "WindowFixture.h"
#include "controls/Tag.h"
#include "ui/Codec.h"

namespace tarnel::ui::test {
namespace {

namespace record = tarnel::test::record;

using tarnel::test::ReadBytes;

// A file whose macro i has the label "M<i+1>", line 0 "line <i+1>" and colour i % 20; macro 3
// has a 7-character label and colour 42, macro 4 an empty label.
Bytes MacroImage() {
    Bytes image = tarnel::test::PatternImage();
    for (int i = 0; i < record::kMacroCount; ++i) {
        std::uint8_t* stored = &image[record::Macro(static_cast<std::size_t>(i)).offset];
        // Clearing the whole macro first removes the pattern bytes, so a short label or line ends
        // at a NUL and whatever is not written below reads as empty. The first macro's size serves
        // for all of them.
        std::fill_n(stored, record::Macro(0).size, 0);
        const std::string label = i == 3 ? "Seventh" : i == 4 ? "" : "M" + std::to_string(i + 1);
        const std::string line = "line " + std::to_string(i + 1);
        std::copy(label.begin(), label.end(), stored);
        std::copy(line.begin(), line.end(), stored + 9);
        stored[309] = static_cast<std::uint8_t>(i == 3 ? 42 : i % 20);
    }
    return image;
}

// Gives each test a character file whose macros tell their own number, so that a wrong index shows
// up in the text compared.
class MacroEditorTest : public WindowTest {
  protected:
    // Writes the file anew on each call before starting a window, so a test that calls this in a
    // loop begins every round with the same macros.
    TForm1& OpenBob() {
        path = WriteCharacter("Bob_alpha.opt", MacroImage());
        TForm1& window = Start();
        Open("Bob_alpha.opt");
        return window;
    }
    // Joins the label and the first line so that one comparison catches a selector that updates
    // one field but not the other.
    QString Shown() { return Form().Edit6->text() + "|" + Form().Edit1->text(); }

    // Where the character file lies, for reading back what Save1 wrote. Tests that build their own
    // image assign it themselves instead of calling OpenBob.
    std::string path;
};

// The selector counts from 1 and the record from 0. The tag of PopupMenu3 holds the colour of the
// macro shown, not its index: selector 12 is index 11, whose colour is 11 % 20 = 11, and selector
// 4 is index 3, whose colour is 42.
TEST_F(MacroEditorTest, TheSelectorShowsTheMacroItNames) {
    OpenBob();
    EXPECT_EQ(Shown(), "M1|line 1");
    Form().SpinEdit1->SetValue(12);
    EXPECT_EQ(Shown(), "M12|line 12");
    EXPECT_EQ(controls::Tag(Probe().PopupMenu3()), 11);

    Form().SpinEdit1->SetValue(4);
    EXPECT_EQ(Form().Edit6->text(), "Seventh") << "a 7-character label shows whole";
    EXPECT_EQ(controls::Tag(Probe().PopupMenu3()), 42);

    // Text that is no number counts as macro 1. Macro 4 is on show when the loop starts, so the
    // empty text has to bring about a real change.
    for (const char* noNumber : {"", "-"}) {
        Form().SpinEdit1->SetText(noNumber);
        EXPECT_EQ(Shown(), "M1|line 1") << noNumber;
    }

    // A number outside 1..120 leaves the macro shown before.
    Form().SpinEdit1->SetValue(12);
    // Unlike "-" alone, "-5" is a number, so it belongs with the values out of range and must not
    // fall back to macro 1.
    for (const char* outside : {"0", "121", "-5"}) {
        Form().SpinEdit1->SetText(outside);
        EXPECT_EQ(Shown(), "M12|line 12") << outside;
    }
    // Passing through unusable selector text is part of normal typing, so it must not raise a
    // message.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(MacroEditorTest, TypingPastTheLastMacroKeepsTheLastOneShownUntilTheFieldIsLeft) {
    TForm1& window = OpenBob();
    ASSERT_TRUE(ShowActive(window));
    Form().SpinEdit1->setFocus();
    Form().SpinEdit1->SetText("");
    // The field goes through "1", "12" and "121". The first two select macros 1 and 12; 121 names
    // no macro, so macro 12 stays on show.
    QTest::keyClicks(Form().SpinEdit1, "121");
    EXPECT_EQ(Shown(), "M12|line 12");
    // Keeping while the field still says 121 must fail with a message, and must not store into
    // macro 12 just because its text is visible.
    Form().KeepMacro->trigger();
    EXPECT_EQ(errors, QStringList{"Index is out of range in SetMacro procedure"});
    // Leaving the field brings 121 down to the nearest valid number, 120, and loads that macro.
    // The key goes to the focus widget because the spin edit's inner text field may be the one
    // holding the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Form().SpinEdit1->Text(), "120");
    EXPECT_EQ(Shown(), "M120|line 120");
}

TEST_F(MacroEditorTest, KeepMacroStoresTheFieldsAndRenamesBothMenuItems) {
    OpenBob();
    // Selector 5 is index 4, the macro with the empty label, so both of its menu items have to
    // change from "[Empty]" to the new name.
    Form().SpinEdit1->SetValue(5);
    Form().Edit6->setText("Heal");
    Form().Edit2->setText(QString(70, 'x'));
    Form().KeepMacro->trigger();
    const TMacro stored = Probe().Opts()->GetMacro(4);
    EXPECT_EQ(stored.Label, "Heal");
    // Of the 70 characters entered, the first 59 are stored; the rest are cut without an error.
    EXPECT_EQ(stored.Lines[1], std::string(59, 'x'));
    EXPECT_EQ(stored.Color, 4);
    EXPECT_EQ(Form().Page11->actions().at(4)->text(), "Heal");
    QMenu* hotKeyPage1 = Probe().PopupMenu1()->findChild<QMenu*>("Page1");
    EXPECT_EQ(hotKeyPage1->actions().at(4)->text(), "Heal");

    Form().Edit6->clear();
    Form().KeepMacro->trigger();
    EXPECT_EQ(Form().Page11->actions().at(4)->text(), "[Empty]");
    EXPECT_EQ(hotKeyPage1->actions().at(4)->text(), "[Empty]");

    // A colour outside the palette goes back as it was; a 7-character label stays whole.
    Form().SpinEdit1->SetValue(4);
    // Keeping without touching a field must be lossless even for values the editor could not
    // itself offer.
    Form().KeepMacro->trigger();
    EXPECT_EQ(Probe().Opts()->GetMacro(3).Color, 42);
    EXPECT_EQ(Probe().Opts()->GetMacro(3).Label, "Seventh");
}

TEST_F(MacroEditorTest, MacroMenusListEveryMacroByLabel) {
    OpenBob();
    QMenu* hotKeyPage10 = Probe().PopupMenu1()->findChild<QMenu*>("Page10");
    // The 120 macros are spread over ten pages of twelve, and the same pages exist under the Edit
    // menu and in the hotkey popup.
    EXPECT_EQ(Form().Page101->actions().size(), 12);
    EXPECT_EQ(hotKeyPage10->actions().size(), 12);
    // Items of the Edit menu carry the macro's index: the last item of page 10 is 9 * 12 + 11 =
    // 119.
    EXPECT_EQ(controls::Tag(Form().Page11->actions().at(0)), 0);
    EXPECT_EQ(controls::Tag(Form().Page101->actions().at(11)), 119);
    // MacroItem numbers the Edit menu's items 0 to 119 and the hotkey popup's 120 to 239. A hotkey
    // item's tag is the binding itself, 4 in the highest byte plus the macro index times 256: 4 *
    // 16777216 = 67108864 for the first macro, and 119 * 256 more for the last.
    EXPECT_EQ(controls::Tag(Probe().MacroItem(120)), 67108864);
    EXPECT_EQ(controls::Tag(Probe().MacroItem(239)), 67108864 + 119 * 256);
    EXPECT_EQ(Probe().MacroItem(4)->text(), "[Empty]");
    EXPECT_EQ(Probe().MacroItem(124)->text(), "[Empty]");
    EXPECT_EQ(hotKeyPage10->actions().at(11)->text(), "M120");
}

TEST_F(MacroEditorTest, PickingFromEditMacrosShowsThatMacroOrKeepsEdits) {
    OpenBob();
    // The first item of page 2 has index 12, which the selector shows as 13.
    Form().Page21->actions().at(0)->trigger();
    EXPECT_EQ(Form().SpinEdit1->Value(), 13);
    EXPECT_EQ(Shown(), "M13|line 13");
    Form().Edit1->setText("unsaved");
    // Picking the macro that is already on show must not reload the fields, or the text just typed
    // would be lost.
    Form().Page21->actions().at(0)->trigger();
    EXPECT_EQ(Form().Edit1->text(), "unsaved");
    EXPECT_FALSE(Form().Page21->actions().at(0)->isChecked());
}

TEST_F(MacroEditorTest, LabelsPassThroughTheCodePageAndAreNotEscaped) {
    Bytes image = MacroImage();
    // In the code page used here, byte E9 is é and byte 80 is the euro sign. The ampersand would
    // mark an accelerator in a menu caption, yet the item's text is expected to hold it singly,
    // just as stored.
    const std::string label = "R&D\xE9\x80";
    std::copy(label.begin(), label.end(), image.begin() + record::kMacros.offset);
    path = WriteCharacter("Bob_alpha.opt", image);
    Start();
    Open("Bob_alpha.opt");
    EXPECT_EQ(Probe().MacroItem(0)->text(), QString::fromUtf8("R&D\u00e9\u20ac"));
    EXPECT_EQ(Form().Edit6->text(), QString::fromUtf8("R&D\u00e9\u20ac"));
    // Keeping and saving an untouched label must give the same bytes back, which fails if either
    // direction of the conversion loses a character.
    Form().KeepMacro->trigger();
    Form().Save1->trigger();
    EXPECT_EQ(ReadBytes(path), image);
}

TEST_F(MacroEditorTest, ExportProposesItsNameEveryTimeAndCancelWritesNothing) {
    OpenBob();
    // An empty answer stands for a cancelled dialog; the dialog is still recorded, so its settings
    // can be checked.
    dialogAnswer = std::nullopt;
    Form().AllMacros1->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    // This refers into dialogs, which grows with each later export and may then move its elements,
    // so it must not be used after the next trigger.
    const FileDialog& save = dialogs[0];
    EXPECT_EQ(save.Title, "Save Macros to File");
    EXPECT_EQ(save.Filter, "Tarnel Character Macro File|*.tnm");
    EXPECT_EQ(save.DefaultExt, "tnm");
    EXPECT_EQ(save.FileName, "tarnel-macros.tnm");
    EXPECT_TRUE(save.ForSave);
    EXPECT_EQ(tarnel::test::FolderEntries(game.Path()), std::vector<std::string>{"Bob_alpha.opt"});

    dialogAnswer = QString::fromStdString(game.File("other.tnm"));
    Form().AllMacros1->trigger();
    EXPECT_TRUE(std::filesystem::exists(game.File("other.tnm")));
    // The name chosen last time, other.tnm, must not replace the proposed one.
    Form().AllMacros1->trigger();
    EXPECT_EQ(dialogs.back().FileName, "tarnel-macros.tnm");
    EXPECT_EQ(Probe().OpenDialog1().Title, "Load Macros to File");
}

TEST_F(MacroEditorTest, ImportGivesAnotherCharacterTheMacrosAndRenamesTheMenus) {
    // A record of zeros has empty macros throughout, so every label seen after the import must
    // come from the exchange file.
    WriteCharacter("Ann_beta.opt", Bytes(record::kRecordSize, 0));
    OpenBob();
    dialogAnswer = QString::fromStdString(game.File("m.tnm"));
    Form().AllMacros1->trigger();

    Open("Ann_beta.opt");
    Window();
    EXPECT_EQ(Probe().MacroItem(0)->text(), "[Empty]");
    // Moves the selector off macro 1, so that the final check proves the import set it back.
    Form().SpinEdit1->SetValue(7);
    Probe().OpenDialog1().FileName = "stale";
    Form().AllMacros2->trigger();
    EXPECT_EQ(dialogs.back().FileName, "") << "the open dialog starts empty";
    EXPECT_TRUE(dialogs.back().MustExist);
    // These are the first macro, the one with the longest label and colour 42, the one without a
    // label, and the last. Bob's file can serve as the reference because nothing was changed
    // before the export.
    for (int i : {0, 3, 4, 119}) {
        EXPECT_EQ(Probe().Opts()->GetMacro(i), TTarnels(game.File("Bob_alpha.opt")).GetMacro(i))
            << i;
    }
    EXPECT_EQ(Probe().MacroItem(0)->text(), "M1");
    // Item 123 is the hotkey popup's entry for index 3 (120 + 3), so both sets of menus are
    // checked.
    EXPECT_EQ(Probe().MacroItem(123)->text(), "Seventh");
    EXPECT_EQ(Probe().MacroItem(4)->text(), "[Empty]");
    EXPECT_EQ(Form().SpinEdit1->Value(), 1);
    EXPECT_EQ(Shown(), "M1|line 1");
}

TEST_F(MacroEditorTest, AfterAnImportAHotkeyBoundToAMacroNamesTheImportedLabel) {
    Bytes ann(record::kRecordSize, 0);
    ann[tarnel::test::record::HotKey(0).offset] = 4;  // hotkey #1: macro 1, stored high byte first
    WriteCharacter("Ann_beta.opt", ann);
    OpenBob();
    dialogAnswer = QString::fromStdString(game.File("m.tnm"));
    Form().AllMacros1->trigger();
    Open("Ann_beta.opt");
    ASSERT_EQ(Form().Edit8->text(), "[Empty]");

    // The hotkey stores a macro number, and its field shows that macro's label, so replacing the
    // macros must also refresh the hotkey fields.
    Form().AllMacros2->trigger();
    EXPECT_EQ(Form().Edit8->text(), "M1");
}

// Import replaces all 120 macros, a section the file lacks with an empty one; the status bar
// tells a file of a few sections from one of all 120.
TEST_F(MacroEditorTest, AnImportSaysHowManyMacrosTheFileHeldAndThatTheOthersAreEmpty) {
    // Builds an exchange file with one section per number, counted from 0. The leading section
    // also has a Label but is no macro, so it must not be counted: with no numbers given, the
    // message has to say "no macros".
    const auto sections = [](const std::vector<int>& numbers) {
        std::string text = "[Other]\r\nLabel=Not a macro\r\n";
        for (const int i : numbers) {
            text += "[Macro" + std::to_string(i) + "]\r\nLabel=In" + std::to_string(i) + "\r\n";
        }
        return text;
    };
    std::vector<int> all(record::kMacroCount);
    std::iota(all.begin(), all.end(), 0);
    std::vector<int> allButOne = all;
    // Drops index 7, leaving 119 sections, so that the remainder is 1 and the message needs "is"
    // instead of "are".
    allButOne.erase(allButOne.begin() + 7);
    const struct {
        const char* what;
        std::vector<int> sections;
        const char* said;  // after "Imported "
    } cases[] = {
        {"all", all, "120 macros from %1"},
        {"twelve",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 119},
         "12 macros from %1; the 108 it does not hold are now empty"},
        {"one", {3}, "1 macro from %1; the 119 it does not hold are now empty"},
        {"all but one", allButOne, "119 macros from %1; the 1 it does not hold is now empty"},
        {"none", {}, "no macros from %1; all 120 are now empty"},
    };
    const std::string exchange = game.File("m.tnm");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tarnel::test::WriteText(exchange, sections(c.sections));
        // Reopening Bob puts his labels back for each case, so an empty label afterwards shows
        // that the import cleared it.
        OpenBob();
        dialogAnswer = QString::fromStdString(exchange);
        Form().AllMacros2->trigger();
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(Form().StatusBar1->currentMessage(),
                  QString("Imported ") + QString(c.said).arg(FromFullPath(exchange)));
        // Checks every macro, not just those imported: in the "twelve" case indexes 0 to 10 and
        // 119 read "In0" to "In10" and "In119", and the other 108 are empty.
        for (int i = 0; i < record::kMacroCount; ++i) {
            const bool held =
                std::find(c.sections.begin(), c.sections.end(), i) != c.sections.end();
            EXPECT_EQ(Probe().Opts()->GetMacro(i).Label, held ? "In" + std::to_string(i) : "") << i;
        }
    }
}

// Cancelling leaves the record alone but still resets the editor: selector 9 goes to 1, and the
// text typed without KeepMacro is dropped.
TEST_F(MacroEditorTest, CancellingImportStillReloadsMacroOne) {
    OpenBob();
    const Bytes before = tarnel::test::ToBytes(Probe().Opts()->Data());
    Form().SpinEdit1->SetValue(9);
    Form().Edit6->setText("edited");
    dialogAnswer = std::nullopt;
    Form().AllMacros2->trigger();
    EXPECT_EQ(Form().SpinEdit1->Value(), 1);
    EXPECT_EQ(Shown(), "M1|line 1");
    Form().SpinEdit1->SetValue(9);
    EXPECT_EQ(Form().Edit6->text(), "M9") << "the unkept edit is gone";
    EXPECT_EQ(tarnel::test::ToBytes(Probe().Opts()->Data()), before);
}

TEST_F(MacroEditorTest, AnExportThatCannotWriteIsReported) {
    OpenBob();
    dialogAnswer = QString::fromStdString(game.File("no/such/folder/m.tnm"));
    Form().AllMacros1->trigger();
    EXPECT_EQ(errors, QStringList{QString::fromStdString("Unable to write to " +
                                                         game.File("no/such/folder/m.tnm"))});
    // Windows tells a missing folder from a missing file (its error 3, here "Invalid filename").
#ifdef _WIN32
    EXPECT_EQ(errorReasons, QStringList{"Invalid filename"});
#else
    EXPECT_EQ(errorReasons, QStringList{"File not found"});
#endif
}

// A big-endian exchange file would import as 120 empty macros and take 8-bit sections after
// its text on export: the player is told why, and neither the macros nor the file change.
TEST_F(MacroEditorTest, AUtf16BigEndianExchangeFileIsRefusedWithItsReason) {
    OpenBob();
    const std::string exchange = game.File("macros.tnm");
    // The bytes FE FF at the front mark the text as big-endian. The section itself is well formed,
    // so the encoding is the sole ground for refusal.
    const std::string file = tarnel::test::Utf16(u"[Macro0]\r\nLabel=Heal\r\n", true, "\xFE\xFF");
    tarnel::test::WriteText(exchange, file);
    const Bytes before = tarnel::test::ToBytes(Probe().Opts()->Data());
    const QString reason = "UTF-16 big-endian text is not supported";
    dialogAnswer = QString::fromStdString(exchange);
    Form().AllMacros2->trigger();
    // An import carries the reason within its message, whereas the export below gives it
    // separately in errorReasons.
    EXPECT_EQ(errors,
              QStringList{QString::fromStdString("Unable to read " + exchange + ": ") + reason});
    EXPECT_EQ(tarnel::test::ToBytes(Probe().Opts()->Data()), before);

    // Both lists keep growing, so they are emptied to let the export's messages be compared alone.
    errors.clear();
    errorReasons.clear();
    Form().AllMacros1->trigger();
    EXPECT_EQ(errors, QStringList{QString::fromStdString("Unable to write to " + exchange)});
    EXPECT_EQ(errorReasons, QStringList{reason});
    EXPECT_EQ(tarnel::test::ReadText(exchange), file);
}

using InspectionTest = MacroEditorTest;

TEST_F(InspectionTest, TypingStoresTheTextAtOnceWithCrLfLineBreaks) {
    TForm1& window = OpenBob();
    ASSERT_TRUE(ShowActive(window));
    Form().Memo1->setFocus();
    // Typing then starts from an empty memo, and no KeepMacro follows: the memo's text has to be
    // in the record by the time Save1 runs.
    Form().Memo1->SetText("");
    QTest::keyClicks(Form().Memo1, "ab");
    QTest::keyClick(Form().Memo1, Qt::Key_Return);
    QTest::keyClicks(Form().Memo1, "c");
    Form().Save1->trigger();
    const Bytes saved = ReadBytes(path);
    // The length 7 is given because a plain literal would end at its first NUL: two letters, CR
    // LF, one letter and two NULs. The NULs check that no older text follows the new end.
    EXPECT_EQ(std::string(saved.begin() + record::kInspection.offset, saved.begin() + 37639),
              std::string("ab\r\nc\0\0", 7));
}

// 25 lines parted by lone LFs, 186 characters: turned into CR LF it would no longer fit.
std::string LoneLfInspection() {
    // Each of the 24 lines takes 4 + 2 + 1 = 7 characters, giving 168, and the last line adds 18
    // to reach 186. With CR LF it would be 210.
    std::string text;
    for (int line = 1; line <= 24; ++line) {
        text += "line" + std::string(line < 10 ? "0" : "") + std::to_string(line) + "\n";
    }
    return text + "finale-END-OF-TEXT";
}

TEST_F(InspectionTest, AnEditChangesOnlyTheEditedCharacterOfATextWithLoneLineFeeds) {
    const std::string text = LoneLfInspection();
    ASSERT_EQ(text.size(), 186u);
    Bytes image = MacroImage();
    std::fill_n(image.begin() + record::kInspection.offset, record::kInspection.size, 0);
    std::copy(text.begin(), text.end(), image.begin() + record::kInspection.offset);
    // The Ctrl+End case must stay last, because the check after the loop compares the file it
    // saved with the original image.
    const struct {
        Qt::Key where, key;
        std::string expected;
    } cases[] = {
        {Qt::Key_Home, Qt::Key_Delete, text.substr(1)},
        {Qt::Key_End, Qt::Key_Backspace, text.substr(0, text.size() - 1)},
    };
    for (const auto& c : cases) {
        path = WriteCharacter("Bob_alpha.opt", image);
        TForm1& window = Start();
        Open("Bob_alpha.opt");
        ASSERT_TRUE(ShowActive(window));
        // With Ctrl the cursor goes to the start or end of the whole text, not of the current
        // line.
        QTest::keyClick(Form().Memo1, c.where, Qt::ControlModifier);
        QTest::keyClick(Form().Memo1, c.key);
        EXPECT_EQ(Probe().Opts()->GetInspection(), c.expected);
        Form().Save1->trigger();
        Bytes expected = image;
        // The field is cleared before the shorter text is copied in, so the byte freed at its end
        // is expected to be NUL.
        std::fill_n(expected.begin() + record::kInspection.offset, record::kInspection.size, 0);
        std::copy(c.expected.begin(), c.expected.end(),
                  expected.begin() + record::kInspection.offset);
        EXPECT_EQ(ReadBytes(path), expected);
    }
    // The end of the text was the last byte: removing it changes that byte alone.
    EXPECT_EQ(tarnel::test::ChangedOffsets(image, ReadBytes(path)),
              std::vector<std::size_t>{record::kInspection.offset + text.size() - 1});
}

TEST_F(InspectionTest, UndoBringsBackTheStoredBytesWithinTheLimit) {
    std::string fiftyLines;  // 200 characters, every line ended by a lone LF
    for (int line = 0; line < 50; ++line) {
        fiftyLines += "L" + std::string(line < 10 ? "0" : "") + std::to_string(line) + "\n";
    }
    // The first text mixes a lone CR with a lone LF, which an undo that settles on one kind of
    // line break would lose. The second has 50 * 4 = 200 characters and would grow to 250 with CR
    // LF, so its tail would be cut.
    for (const std::string& text : {std::string("A\rB\nC"), fiftyLines}) {
        SCOPED_TRACE(text);
        Bytes image = MacroImage();
        std::fill_n(image.begin() + record::kInspection.offset, record::kInspection.size, 0);
        std::copy(text.begin(), text.end(), image.begin() + record::kInspection.offset);
        path = WriteCharacter("Bob_alpha.opt", image);
        TForm1& window = Start();
        Open("Bob_alpha.opt");
        ASSERT_TRUE(ShowActive(window));
        Form().Memo1->setFocus();
        QTest::keyClick(Form().Memo1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Form().Memo1, Qt::Key_Delete);
        // The deletion has to reach the record first; otherwise the undo would have nothing to
        // restore there and the file check would pass regardless.
        ASSERT_EQ(Probe().Opts()->GetInspection(), "");
        QTest::keyClick(Form().Memo1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(ToAnsi(Form().Memo1->Text()), text);
        Form().Save1->trigger();
        EXPECT_EQ(ReadBytes(path), image);
    }
}

TEST_F(InspectionTest, WhatThePlayerPastesShowsAsItWillBeStored) {
    TForm1& window = OpenBob();
    ASSERT_TRUE(ShowActive(window));
    // A NUL would end the stored text; Omega and the emoji are not in the code page.
    QApplication::clipboard()->setText(QString("startab") + QChar(u'\0') + "cd|" + QChar(0x03A9) +
                                       QString::fromUtf8("\xF0\x9F\x98\x80") + "end");
    Form().Memo1->setFocus();
    Form().SelectAll1->trigger();
    Form().Paste1->trigger();
    // The NUL is dropped, and Omega and the emoji become one question mark each, although the
    // emoji takes two UTF-16 units.
    EXPECT_EQ(Form().Memo1->Text().toStdString(), "startabcd|??end");
    Form().Edit1->setFocus();
    Form().SelectAll1->trigger();
    Form().Paste1->trigger();
    EXPECT_EQ(Form().Edit1->text().toStdString(), "startabcd|??end");
    // The memo's text is stored already, but the macro line needs KeepMacro before Save1 can write
    // it.
    Form().KeepMacro->trigger();
    Form().Save1->trigger();
    TTarnels saved(path);
    EXPECT_EQ(saved.GetInspection(), "startabcd|??end");
    EXPECT_EQ(saved.GetMacro(0).Lines[0], "startabcd|??end");
}

TEST_F(InspectionTest, ALongerLoadedTextShowsWholeButCannotGrow) {
    Bytes image = MacroImage();
    // The loaded text is longer than typing could make it. It must be neither cut on opening nor
    // shortened when further typing is refused.
    std::fill_n(image.begin() + record::kInspection.offset, 202, 'i');
    path = WriteCharacter("Bob_alpha.opt", image);
    Start();
    Open("Bob_alpha.opt");
    EXPECT_EQ(Form().Memo1->Text(), QString(202, 'i'));
    QTest::keyClicks(Form().Memo1, "more");
    EXPECT_EQ(Form().Memo1->Text(), QString(202, 'i'));
    EXPECT_EQ(Probe().Opts()->GetInspection(), std::string(202, 'i'));
}

TEST_F(InspectionTest, EditCommandsActOnTheFocusedField) {
    TForm1& window = OpenBob();
    ASSERT_TRUE(ShowActive(window));

    Form().Edit1->setFocus();
    // The command differs from the Del key here: without a selection it removes nothing, not even
    // the character after the cursor.
    Form().Delete1->trigger();
    EXPECT_EQ(Form().Edit1->text(), "line 1") << "nothing selected, nothing deleted";
    Form().SelectAll1->trigger();
    EXPECT_EQ(Form().Edit1->selectedText(), "line 1");
    Form().Delete1->trigger();
    EXPECT_EQ(Form().Edit1->text(), "");

    Form().Memo1->setFocus();
    const QString inspection = Form().Memo1->Text();
    Form().SelectAll1->trigger();
    Form().Cut1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), inspection);
    EXPECT_EQ(Probe().Opts()->GetInspection(), "") << "a cut in the memo stores the text";

    // Edit8 sits on this sheet and can take the focus only while the sheet is shown.
    Form().PageControl1->setCurrentIndex(2);
    Form().Edit8->setFocus();
    Form().Edit8->selectAll();
    Form().Copy1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), Form().Edit8->text());
    const QString hotKey = Form().Edit8->text();
    Form().Cut1->trigger();
    Form().Delete1->trigger();
    EXPECT_EQ(Form().Edit8->text(), hotKey) << "a read-only field keeps its text";

    QApplication::clipboard()->setText("pasted");
    // The page control is no text field, so Paste and Select All must find no target, and must not
    // fall back to the editor focused before. Edit1 is still empty from the deletion above, which
    // would reveal a stray paste.
    Form().PageControl1->setFocus();
    Form().Paste1->trigger();
    Form().SelectAll1->trigger();
    EXPECT_EQ(Form().Edit8->text(), hotKey);
    EXPECT_EQ(Form().Edit1->text(), "");
}

}  // namespace
}  // namespace tarnel::ui::test
