/*
 * Exercises the edit control as a user and as the program would, then compares the resulting text,
 * clipboard, signals and cursor. A length limit binds what is typed, pasted or committed by an
 * input method, while text set by the program shows in full. Tests of the limit set it first, then
 * the starting text and cursor, and enter characters last, because the room left depends on the
 * text and selection at that moment. The clipboard belongs to the whole application, so tests that
 * paste fill it beforehand.
 */
#include <QAction>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "controls/Edit.h"

namespace tarnel::controls {
namespace {

using testing::ClipboardText;
using testing::SetClipboardText;
using testing::WaysToEnter;

// The state a user edit starts from: text, then the selection (or, with no selection, the cursor).
struct Start {
    QString text;
    int selectionStart;
    int selectionLength;
};

// The text goes in first because QLineEdit::setText drops the selection and moves the cursor to
// the end, which would undo a position set earlier.
void Prepare(Edit& edit, const Start& start) {
    edit.setText(start.text);
    if (start.selectionLength > 0) {
        edit.setSelection(start.selectionStart, start.selectionLength);
    } else {
        edit.setCursorPosition(start.selectionStart);
    }
}

TEST(EditTest, TextTheProgramSetsShowsWholeWhateverTheLimit) {
    // Three routes to one limit: the setter, the method under Qt's name, and the Qt property,
    // which is looked up by name at run time. A route that reached QLineEdit's own limit instead
    // would cut the seven letters below to six.
    Edit by_setter, by_qt_name, by_property;
    by_setter.SetMaxLength(6);
    by_qt_name.setMaxLength(6);
    by_property.setProperty("maxLength", 6);
    for (Edit* edit : {&by_setter, &by_qt_name, &by_property}) {
        EXPECT_EQ(edit->MaxLength(), 6);
        edit->setText("ABCDEFG");
        EXPECT_EQ(edit->text(), "ABCDEFG");
        // Qt's own limit, which cuts setText, is left at its default.
        EXPECT_EQ(static_cast<QLineEdit*>(edit)->maxLength(), 32767);
    }
}

TEST(EditTest, TypingStopsAtTheLimit) {
    // With "cd" selected in "abcdef", X replaces the pair and leaves five characters, Y makes six,
    // and Z is refused: "abXYef". With just "C" selected in "ABCDEFG", removing it leaves six, so
    // the x finds no room and the result is "ABDEFG".
    const struct {
        Start start;
        QString typed;
        QString expected;
    } cases[] = {
        {{"", 0, 0}, "1234567", "123456"},
        {{"abc", 3, 0}, "defgh", "abcdef"},
        {{"abc", 0, 0}, "XYZW", "XYZabc"},
        {{"abcdef", 2, 2}, "XYZ", "abXYef"},
        {{"abcdef", 0, 6}, "1234567", "123456"},
        // A 7-character label from the file: nothing can be added, but a selection still goes.
        {{"ABCDEFG", 7, 0}, "x", "ABCDEFG"},
        {{"ABCDEFG", 2, 2}, "xy", "ABxEFG"},
        {{"ABCDEFG", 2, 1}, "x", "ABDEFG"},
    };
    for (const auto& c : cases) {
        Edit edit;
        edit.SetMaxLength(6);
        Prepare(edit, c.start);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.expected)
            << c.start.text.toStdString() << " + " << c.typed.toStdString();
    }
}

TEST(EditTest, AKeyThatAddsNothingChangesNothing) {
    Edit edit;
    edit.SetMaxLength(6);
    edit.setText("ABCDEFG");
    // Attached after setText, so the count covers just what the keys do.
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    QTest::keyClicks(&edit, "xyz");
    EXPECT_EQ(changes.count(), 0);
    // Deleting still works on an over-long text.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // setText left the cursor at the end, so Backspace takes the G and seven characters become
    // six.
    EXPECT_EQ(edit.text(), "ABCDEF");
    EXPECT_EQ(changes.count(), 1);
}

TEST(EditTest, EveryWayOfPastingIsCutToTheRoomLeft) {
    using Paste = void (*)(Edit&);
    const struct {
        const char* name;
        Paste paste;
    } ways[] = {
        {"command", [](Edit& edit) { edit.PasteFromClipboard(); }},
        {"Ctrl+V", [](Edit& edit) { QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](Edit& edit) { QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu",
         [](Edit& edit) {
             // The caller owns the menu, so unique_ptr deletes it once the action has run.
             std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
             auto* paste = menu->findChild<QAction*>("edit-paste");
             ASSERT_NE(paste, nullptr);
             paste->trigger();
         }},
    };
    // "abcd" has room for two more, so at position 2 "XY" goes in and Z is lost. Where all six
    // characters are selected, replacing them frees six places and "1234567" loses its 7.
    const struct {
        Start start;
        QString clipboard;
        QString expected;
    } cases[] = {
        {{"abc", 3, 0}, "hello world", "abchel"}, {{"abcd", 2, 0}, "XYZ", "abXYcd"},
        {{"abcdef", 0, 6}, "1234567", "123456"},  {{"ABCDEFG", 3, 0}, "x", "ABCDEFG"},
        {{"", 0, 0}, "ab\r\ncd", "ab"},  // a single line takes the first line of the text
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            Edit edit;
            edit.SetMaxLength(6);
            Prepare(edit, c.start);
            SetClipboardText(c.clipboard);
            way.paste(edit);
            EXPECT_EQ(edit.text(), c.expected) << way.name << ": " << c.start.text.toStdString()
                                               << " + " << c.clipboard.toStdString();
        }
    }
}

TEST(EditTest, TheContextMenuOffersWhatTheFieldAllows) {
    // The names must match in menu order, since QStringList compares element by element. An empty
    // clipboard turns off paste, no selection turns off cut, copy and delete, and read-only leaves
    // copy and select-all.
    const struct {
        bool read_only;
        bool selected;
        const char* clipboard;
        QStringList enabled;
    } cases[] = {
        {false, true, "x", {"edit-cut", "edit-copy", "edit-paste", "edit-delete", "select-all"}},
        {false, false, "x", {"edit-paste", "select-all"}},
        {false, false, "", {"select-all"}},
        {true, true, "x", {"edit-copy", "select-all"}},
    };
    for (const auto& c : cases) {
        Edit edit;
        edit.setText("text");
        edit.setReadOnly(c.read_only);
        if (c.selected) {
            edit.selectAll();
        }
        SetClipboardText(c.clipboard);
        std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
        QStringList enabled;
        for (const QAction* action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator()) {
                enabled.append(action->objectName());
            }
        }
        EXPECT_EQ(enabled, c.enabled) << c.read_only << c.selected << c.clipboard;
    }
}

TEST(EditTest, WithoutALimitEverythingFits) {
    Edit edit;
    const QString long_text(500, u'x');
    SetClipboardText(long_text);
    edit.PasteFromClipboard();
    QTest::keyClicks(&edit, "yz");
    EXPECT_EQ(edit.text(), long_text + "yz");
}

TEST(EditTest, AnInputMethodCommitIsCutToTheRoomLeft) {
    Edit edit;
    edit.SetMaxLength(4);
    edit.setText("ab");
    edit.setCursorPosition(2);
    // An input method delivers finished text in this event rather than as key presses, so it needs
    // its own check. Two characters of four are taken, leaving room for "xy".
    QInputMethodEvent event;
    event.setCommitString("xyz");
    QApplication::sendEvent(&edit, &event);
    EXPECT_EQ(edit.text(), "abxy");
}

TEST(EditTest, WhatTheUserEntersShowsAsItWillBeStored) {
    // A NUL, a character outside Windows-1252 and one outside the Basic Multilingual Plane,
    // then characters the code page has (the euro sign and an undefined byte's C1 character).
    const QString entered = QString("ab") + QChar(u'\0') + "c|" + QChar(0x03A9) +
                            QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0x20AC) + QChar(0x0081);
    // The NUL vanishes, while the omega and the surrogate pair become one '?' apiece. That makes
    // eight characters, so the limit of 59 below cuts nothing.
    const QString stored = QString("abc|??") + QChar(0x20AC) + QChar(0x0081);
    for (const auto& way : WaysToEnter<Edit>()) {
        SCOPED_TRACE(way.way);
        Edit edit;
        edit.SetMaxLength(59);
        way.enter(edit, entered);
        EXPECT_EQ(edit.text(), stored);

        // A character outside the plane is one '?' of the limit, not two.
        Edit full;
        // The three characters entered are six UTF-16 units in a QString, yet they fill a limit of
        // 3 exactly, so the units can't be what is counted.
        full.SetMaxLength(3);
        way.enter(full, QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"));
        EXPECT_EQ(full.text(), QString("???"));
    }
}

TEST(EditTest, EditCommandsWorkOnTheSelection) {
    Edit edit;
    edit.setText("one two");
    edit.setSelection(0, 4);
    edit.CutToClipboard();
    EXPECT_EQ(edit.text(), "two");
    EXPECT_EQ(ClipboardText(), "one ");

    edit.setCursorPosition(0);
    edit.ClearSelection();  // nothing selected: unlike the Delete key, deletes nothing
    EXPECT_EQ(edit.text(), "two");

    edit.SelectAll();
    EXPECT_EQ(edit.selectedText(), "two");
    edit.CopyToClipboard();
    EXPECT_EQ(ClipboardText(), "two");
    edit.ClearSelection();
    EXPECT_EQ(edit.text(), "");

    // The clipboard still holds "two" from the copy, since ClearSelection deletes without writing
    // there.
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.text(), "two");
}

TEST(EditTest, AReadOnlyFieldCopiesButNeverChangesItsText) {
    Edit edit;
    edit.setReadOnly(true);
    edit.setText("Melee Attack");
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    SetClipboardText("pasted");

    edit.setSelection(0, 5);
    edit.CopyToClipboard();
    EXPECT_EQ(ClipboardText(), "Melee");
    // Puts back a different text, or the "Melee" left by the copy would hide a cut that wrote
    // nothing.
    SetClipboardText("pasted");
    edit.CutToClipboard();
    EXPECT_EQ(ClipboardText(), "Melee");
    edit.ClearSelection();
    edit.PasteFromClipboard();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&edit, "typed");
    QTest::keyClick(&edit, Qt::Key_Delete);

    EXPECT_EQ(edit.text(), "Melee Attack");
    EXPECT_EQ(changes.count(), 0);
}

TEST(EditTest, TextTheProgramSetsStartsAtItsFirstCharacter) {
    Edit edit;
    edit.resize(40, 21);
    edit.setText("something typed");
    // Sixty letters are far wider than 40 pixels, so the cursor decides which end is visible. Qt's
    // setText would leave it after the last letter; SetText puts it at 0.
    edit.SetText(QString(60, 'W'));
    EXPECT_EQ(edit.text(), QString(60, 'W'));
    EXPECT_EQ(edit.cursorPosition(), 0);
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST(EditTest, AltDownAndF4AskForTheDropDownAndNoOtherKeyDoes) {
    // Modifiers are part of the match: F4 counts alone but not with Alt or Ctrl, and Down needs
    // Alt. The keypad flag makes no difference to Alt+Down, as it tells where the key sits and
    // isn't a key the user holds.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int requests;
    } cases[] = {
        {Qt::Key_Down, Qt::AltModifier, 1},
        {Qt::Key_F4, Qt::NoModifier, 1},
        {Qt::Key_Down, Qt::NoModifier, 0},
        {Qt::Key_F4, Qt::AltModifier, 0},
        {Qt::Key_F4, Qt::ControlModifier, 0},
        {Qt::Key_Up, Qt::AltModifier, 0},
        {Qt::Key_Down, Qt::AltModifier | Qt::KeypadModifier, 1},
    };
    for (const auto& c : cases) {
        Edit edit;
        edit.setReadOnly(true);
        edit.SetText("Melee Attack");
        QSignalSpy requests(&edit, &Edit::DropDownRequested);
        QTest::keyClick(&edit, c.key, c.modifiers);
        EXPECT_EQ(requests.count(), c.requests) << c.key << " " << c.modifiers;
        EXPECT_EQ(edit.text(), "Melee Attack");
    }
}

}  // namespace
}  // namespace tarnel::controls
