#include <QInputMethodEvent>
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

TEST(MemoTest, TextComesBackWithCrLfLineBreaks) {
    const struct {
        QString set, text;
        int lines;
    } cases[] = {
        {"one\r\ntwo", "one\r\ntwo", 2},
        {"one\r\n\r\ntwo\r\n", "one\r\n\r\ntwo\r\n", 4},
        {"", "", 1},
        // Lone CR and lone LF are line breaks too, and come back as CR LF.
        {"a\nb\rc", "a\r\nb\r\nc", 3},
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
