#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/Memo.h"

namespace tarnel::controls {
namespace {

using testing::ClipboardText;
using testing::SetClipboardText;
using testing::WaysToEnter;

// Puts the cursor at position of the stored text (CR LF counting two), or selects from there.
void Select(Memo& memo, int position, int length = 0) {
    // A stored CR LF is one position in the document.
    const auto document_position = [&memo](int stored) {
        return static_cast<int>(memo.Text().left(stored).remove(u'\r').size());
    };
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(document_position(position));
    if (length > 0) {
        cursor.setPosition(document_position(position + length), QTextCursor::KeepAnchor);
    }
    memo.setTextCursor(cursor);
}

TEST(MemoTest, TextComesBackAsItWasSet) {
    const struct {
        QString set, text;
        int lines;
    } cases[] = {
        {"one\r\ntwo", "one\r\ntwo", 2},
        {"one\r\n\r\ntwo\r\n", "one\r\n\r\ntwo\r\n", 4},
        {"", "", 1},
        // Lone CR and lone LF are line breaks too, and come back as they were.
        {"a\nb\rc", "a\nb\rc", 3},
        {"\r\r\n\n", "\r\r\n\n", 4},
        // A non-breaking space is kept, not turned into a blank.
        {QString("a") + QChar::Nbsp + "b", QString("a") + QChar::Nbsp + "b", 1},
    };
    for (const auto& c : cases) {
        Memo memo;
        memo.SetText(c.set);
        EXPECT_EQ(memo.Text(), c.text);
        EXPECT_EQ(memo.blockCount(), c.lines);
    }
}

// What a player does at a place of the shown text: a position counts each line break as one.
struct Keys {
    int position;
    int selection;  // characters selected from position on
    QString typed;  // '\n' is Enter, '\b' Backspace, '\x7f' Delete
};

void Press(Memo& memo, const Keys& keys) {
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(keys.position);
    cursor.setPosition(keys.position + keys.selection, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    for (const QChar key : keys.typed) {
        if (key == u'\n') {
            QTest::keyClick(&memo, Qt::Key_Return);
        } else if (key == u'\b') {
            QTest::keyClick(&memo, Qt::Key_Backspace);
        } else if (key == u'\x7f') {
            QTest::keyClick(&memo, Qt::Key_Delete);
        } else {
            QTest::keyClicks(&memo, QString(key));
        }
    }
}

TEST(MemoTest, TheTextChangesOnlyWhereItIsEdited) {
    const struct {
        QString text;
        Keys keys;
        QString expected;
    } cases[] = {
        {"a\nb\rc\r\nd", {7, 0, "x"}, "a\nb\rc\r\ndx"},
        {"a\nb\rc\r\nd", {0, 0, "x"}, "xa\nb\rc\r\nd"},
        // A typed line break is CR LF; the breaks around it stay as they were.
        {"a\nb\rc", {1, 0, "\n"}, "a\r\n\nb\rc"},
        {"a\nb\rc", {3, 0, "\n"}, "a\nb\r\n\rc"},
        // Next to an equal line break, the break on the cursor's side is the typed one.
        {"x\ny", {1, 0, "\n"}, "x\r\n\ny"},
        {"x\ny", {2, 0, "\n"}, "x\n\r\ny"},
        {"a\n\r\nb", {1, 0, "\x7f"}, "a\r\nb"},
        {"a\n\r\nb", {3, 0, "\b"}, "a\nb"},
        // Deleting a line break removes its characters, whatever they are.
        {"a\nb", {1, 0, "\x7f"}, "ab"},
        {"a\rb", {2, 0, "\b"}, "ab"},
        {"a\r\nb", {1, 0, "\x7f"}, "ab"},
        {"a\rbc\nd", {3, 0, "\b"}, "a\rc\nd"},
        // A selection across line breaks is replaced whole.
        {"ab\ncd\ref", {1, 5, "X"}, "aXef"},
        {"ab\ncd\ref", {2, 1, "\n"}, "ab\r\ncd\ref"},
    };
    for (const auto& c : cases) {
        Memo memo;
        memo.SetText(c.text);
        Press(memo, c.keys);
        EXPECT_EQ(memo.Text(), c.expected) << c.text.toStdString() << " at " << c.keys.position
                                           << " + " << c.keys.typed.toStdString();
    }
}

TEST(MemoTest, UndoAndPasteKeepTheUntouchedLineBreaks) {
    Memo memo;
    memo.SetText("a\nb\rc");
    Press(memo, {5, 0, "xy"});
    ASSERT_EQ(memo.Text(), "a\nb\rcxy");
    memo.undo();
    EXPECT_EQ(memo.Text(), "a\nb\rc");

    SetClipboardText("1\n2\r3");
    Press(memo, {1, 1, ""});
    memo.PasteFromClipboard();
    EXPECT_EQ(memo.Text(), "a1\r\n2\r\n3b\rc") << "pasted line breaks are typed ones";
}

// 50 lines "L00" to "L49", each ended by a lone LF: 200 characters stored.
QString FiftyLoneLfLines() {
    QString text;
    for (int line = 0; line < 50; ++line) {
        text += QString("L%1\n").arg(line, 2, 10, QChar(u'0'));
    }
    return text;
}

void Undo(Memo& memo) {
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
}

void Redo(Memo& memo) {
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

TEST(MemoTest, UndoAndRedoBringBackTheTextAsItWasStored) {
    const struct {
        const char* what;
        QString text;
        Keys keys;
        QString edited;
    } cases[] = {
        {"all deleted", "A\rB\nC", {0, 5, "\x7f"}, ""},
        {"a line break typed over a lone CR", "x\ry", {1, 1, "\n"}, "x\r\ny"},
        {"the second of two breaks deleted", "a\r\n\rb", {3, 0, "\b"}, "a\r\nb"},
        {"typed after a lone LF", "a\nb", {3, 0, "cd"}, "a\nbcd"},
        {"200 characters with lone LFs, all deleted", FiftyLoneLfLines(), {0, 200, "\x7f"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Memo memo;
        memo.SetMaxLength(200);
        memo.SetText(c.text);
        Press(memo, c.keys);
        ASSERT_EQ(memo.Text(), c.edited);
        QSignalSpy changes(&memo, &Memo::Changed);
        Undo(memo);
        EXPECT_EQ(memo.Text(), c.text);
        Redo(memo);
        EXPECT_EQ(memo.Text(), c.edited);
        Undo(memo);
        EXPECT_EQ(memo.Text(), c.text);
        EXPECT_EQ(changes.count(), 3) << "each step tells the model";
        Undo(memo);
        EXPECT_EQ(memo.Text(), c.text) << "undo stops at the text the program set";
    }
}

// An edit made after an undo is the player's own even where it shows what redo would have
// brought back: the line breaks it did not touch keep their characters.
TEST(MemoTest, ANewEditAfterAnUndoIsNotTakenForTheRedo) {
    const struct {
        const char* what;
        QString text;
        Keys undone;
        Keys edit;
        QString edited;
    } cases[] = {
        {"the other of two breaks deleted", "a\r\n\rb", {3, 0, "\b"}, {2, 0, "\b"}, "a\rb"},
        {"a break typed before a lone CR, not after",
         "a\rb",
         {2, 0, "\n"},
         {1, 0, "\n"},
         "a\r\n\rb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Memo memo;
        memo.SetText(c.text);
        Press(memo, c.undone);
        Undo(memo);
        ASSERT_EQ(memo.Text(), c.text);
        Press(memo, c.edit);
        EXPECT_EQ(memo.Text(), c.edited);
        Redo(memo);
        EXPECT_EQ(memo.Text(), c.edited) << "nothing left to redo";
        Undo(memo);
        EXPECT_EQ(memo.Text(), c.text);
        Redo(memo);
        EXPECT_EQ(memo.Text(), c.edited);
    }
}

TEST(MemoTest, TheLimitHoldsThroughUndoAndRedo) {
    Memo memo;
    memo.SetMaxLength(200);
    memo.SetText(FiftyLoneLfLines());
    memo.selectAll();
    QTest::keyClick(&memo, Qt::Key_Delete);
    Undo(memo);
    ASSERT_EQ(memo.Text(), FiftyLoneLfLines());
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "x");
    EXPECT_EQ(memo.Text(), FiftyLoneLfLines()) << "the text is at the limit";

    // Undone steps go when a new one is made; redo then has nothing to bring back.
    Press(memo, {0, 4, "\x7f"});
    Undo(memo);
    Press(memo, {0, 8, "Z"});
    Redo(memo);
    EXPECT_EQ(memo.Text(), "Z" + FiftyLoneLfLines().mid(8));
    Undo(memo);
    EXPECT_EQ(memo.Text(), FiftyLoneLfLines());
    Redo(memo);
    EXPECT_EQ(memo.Text(), "Z" + FiftyLoneLfLines().mid(8));
}

TEST(MemoTest, TheLimitCountsEachLineBreakAsItIsStored) {
    const struct {
        QString text;
        Keys keys;
        QString expected;
    } cases[] = {
        // A lone LF or CR takes one character of the limit.
        {"abcd\nefg", {8, 0, "xyz"}, "abcd\nefgxy"},
        {"abc\rdef", {7, 0, "\nxy"}, "abc\rdef\r\nx"},
        // A selected lone break makes room for one character, a CR LF for two.
        {"abcdefg\nij", {7, 1, "XY"}, "abcdefgXij"},
        {"abcdef\r\nij", {6, 1, "XYZ"}, "abcdefXYij"},
    };
    for (const auto& c : cases) {
        Memo memo;
        memo.SetMaxLength(10);
        memo.SetText(c.text);
        Press(memo, c.keys);
        EXPECT_EQ(memo.Text(), c.expected)
            << c.text.toStdString() << " + " << c.keys.typed.toStdString();
    }
}

TEST(MemoTest, SettingTheSameLinesWithOtherBreaksTakesTheNewCharacters) {
    Memo memo;
    memo.SetText("a\r\nb");
    QSignalSpy changes(&memo, &Memo::Changed);
    memo.SetText("a\nb");
    EXPECT_EQ(memo.Text(), "a\nb");
    EXPECT_EQ(changes.count(), 1);
    Press(memo, {3, 0, "c"});
    EXPECT_EQ(memo.Text(), "a\nbc");
}

TEST(MemoTest, TextTheProgramSetsShowsWholeWhateverTheLimit) {
    Memo memo;
    memo.SetMaxLength(200);
    const QString long_text = QString(100, u'a') + "\r\n" + QString(100, u'b');
    memo.SetText(long_text);
    EXPECT_EQ(memo.Text(), long_text);
}

TEST(MemoTest, ChangedFiresForEveryChangeOfTheTextAndOnlyThen) {
    Memo memo;
    QSignalSpy changes(&memo, &Memo::Changed);
    memo.SetText("abc");
    EXPECT_EQ(changes.count(), 1);
    memo.SetText("abc");
    memo.SetText("abc");
    EXPECT_EQ(changes.count(), 1);
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "de");
    EXPECT_EQ(changes.count(), 3);
    memo.SetMaxLength(5);
    QTest::keyClicks(&memo, "f");  // refused: no change
    EXPECT_EQ(changes.count(), 3);
    memo.SetText("");
    EXPECT_EQ(changes.count(), 4);
}

TEST(MemoTest, TheLimitCountsEachLineBreakAsTwoCharacters) {
    const struct {
        QString text;
        int position;
        QString typed;  // '\n' is the Enter key
        QString expected;
    } cases[] = {
        {"abcd\r\nefg", 9, "x", "abcd\r\nefgx"},   {"abcd\r\nefg", 9, "xy", "abcd\r\nefgx"},
        {"abcd\r\nefg", 9, "\n", "abcd\r\nefg"},  // a line break needs two
        {"abcd\r\nef", 8, "\n", "abcd\r\nef\r\n"}, {"abcd\r\nef", 8, "\nx", "abcd\r\nef\r\n"},
        {"abcdefghij", 10, "\n", "abcdefghij"},
    };
    for (const auto& c : cases) {
        Memo memo;
        memo.SetMaxLength(10);
        memo.SetText(c.text);
        Select(memo, c.position);
        for (const QChar typed : c.typed) {
            if (typed == u'\n') {
                QTest::keyClick(&memo, Qt::Key_Return);
            } else {
                QTest::keyClicks(&memo, QString(typed));
            }
        }
        EXPECT_EQ(memo.Text(), c.expected)
            << c.text.toStdString() << " + " << c.typed.toStdString();
    }
}

TEST(MemoTest, ShiftEnterMakesAnOrdinaryLineBreak) {
    Memo memo;
    QTest::keyClicks(&memo, "a");
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&memo, Qt::Key_Enter);
    QTest::keyClicks(&memo, "b");
    EXPECT_EQ(memo.Text(), "a\r\n\r\nb");
    EXPECT_EQ(memo.blockCount(), 3);
}

TEST(MemoTest, TabMovesTheFocusOnInsteadOfTyping) {
    QWidget window;
    auto* memo = new Memo(&window);
    auto* next = new QPlainTextEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    QTest::keyClick(memo, Qt::Key_Tab);  // sent to the memo although it has lost the focus
    EXPECT_EQ(memo->Text(), "");
}

TEST(MemoTest, PastingIsCutToTheRoomLeftWithoutSplittingALineBreak) {
    const struct {
        QString text;
        int position, selection;
        QString clipboard;
        QString expected;
    } cases[] = {
        {"", 0, 0, "line1\nline2", "line1\r\nl"},
        {"", 0, 0, "line1\r\nline2", "line1\r\nl"},
        {"ab", 2, 0, "cdefg\r\nh", "abcdefg"},  // the break would only half fit
        {"abc", 1, 0, "XYZ", "aXYZbc"},
        // A selected line break makes room for two characters.
        {"abcd\r\nef", 4, 2, "123", "abcd12ef"},
        {"abcdefgh", 0, 8, "1\r\n2\r\n3\r\n4", "1\r\n2\r\n3"},
    };
    for (const auto& c : cases) {
        Memo memo;
        memo.SetMaxLength(8);
        memo.SetText(c.text);
        Select(memo, c.position, c.selection);
        SetClipboardText(c.clipboard);
        memo.PasteFromClipboard();
        EXPECT_EQ(memo.Text(), c.expected)
            << c.text.toStdString() << " + " << c.clipboard.toStdString();
    }
}

TEST(MemoTest, CtrlVPastesThroughTheLimitToo) {
    Memo memo;
    memo.SetMaxLength(3);
    SetClipboardText("abcdef");
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "abc");
}

TEST(MemoTest, AnInputMethodCommitIsCutToTheRoomLeft) {
    Memo memo;
    memo.SetMaxLength(4);
    memo.SetText("ab");
    memo.moveCursor(QTextCursor::End);
    QInputMethodEvent event;
    event.setCommitString("xyz");
    QApplication::sendEvent(&memo, &event);
    EXPECT_EQ(memo.Text(), "abxy");
}

// A NUL, a character outside Windows-1252 and one outside the Basic Multilingual Plane, then
// characters the code page has (the euro sign and an undefined byte's C1 character).
const QString kUnstorable = QString("start") + QChar(u'\0') + "cd|" + QChar(0x03A9) +
                            QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0x20AC) + QChar(0x0081);
const QString kAsStored = QString("startcd|??") + QChar(0x20AC) + QChar(0x0081);

TEST(MemoTest, WhatTheUserEntersShowsAsItWillBeStored) {
    for (const auto& way : WaysToEnter<Memo>()) {
        SCOPED_TRACE(way.way);
        Memo memo;
        memo.SetMaxLength(200);
        way.enter(memo, kUnstorable);
        EXPECT_EQ(memo.Text(), kAsStored);
        EXPECT_EQ(memo.toPlainText(), kAsStored);

        // A character outside the plane is one '?' of the limit, not two.
        Memo full;
        full.SetMaxLength(3);
        way.enter(full, QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"));
        EXPECT_EQ(full.Text(), "???");
    }
}

TEST(MemoTest, EditCommandsWorkOnTheSelection) {
    Memo memo;
    memo.SetText("one\r\ntwo");
    Select(memo, 0, 5);
    memo.CutToClipboard();
    EXPECT_EQ(memo.Text(), "two");
    EXPECT_EQ(ClipboardText(), "one\n");

    Select(memo, 0);
    memo.ClearSelection();
    EXPECT_EQ(memo.Text(), "two");

    memo.SelectAll();
    memo.CopyToClipboard();
    EXPECT_EQ(ClipboardText(), "two");
    memo.ClearSelection();
    EXPECT_EQ(memo.Text(), "");
    memo.PasteFromClipboard();
    EXPECT_EQ(memo.Text(), "two");
}

TEST(MemoTest, AReadOnlyMemoCopiesButNeverChangesItsText) {
    Memo memo;
    memo.SetText("keep\r\nme");
    memo.setReadOnly(true);
    QSignalSpy changes(&memo, &Memo::Changed);
    Select(memo, 0, 4);
    memo.CutToClipboard();
    EXPECT_EQ(ClipboardText(), "keep");
    memo.ClearSelection();
    SetClipboardText("pasted");
    memo.PasteFromClipboard();
    QTest::keyClicks(&memo, "typed");
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.Text(), "keep\r\nme");
    EXPECT_EQ(changes.count(), 0);
}

}  // namespace
}  // namespace tarnel::controls
