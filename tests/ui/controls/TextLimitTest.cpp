/*
 * Tests the helpers that make entered text fit a field: how much room is left, which characters
 * can be stored, and where to cut. The room computed by RoomFor is what the cutting functions take
 * as their limit. Stored lengths count a line break as two characters, so text goes through
 * NormalizeLineBreaks first, which leaves a single "\n" for each break.
 */
#include <QString>

#include <gtest/gtest.h>

#include "controls/TextLimit.h"

namespace tarnel::controls {
namespace {

// The room is the limit less the unselected text, and not below zero: 6 - (7 - 2) = 1, while 6 -
// (7 - 0) = -1 becomes 0.
TEST(TextLimitTest, RoomIsTheLimitLessWhatStaysAfterTheSelectionGoes) {
    const struct {
        int maxLength, length, selection, room;
    } cases[] = {
        {6, 0, 0, 6},
        {6, 4, 0, 2},
        {6, 6, 0, 0},
        {6, 6, 2, 2},
        // Text longer than the limit, as the program may set it, leaves no room at all.
        {6, 7, 0, 0},
        {6, 7, 1, 0},
        {6, 7, 2, 1},
        {200, 202, 202, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoomFor(c.maxLength, c.length, c.selection), c.room)
            << c.maxLength << " " << c.length << " " << c.selection;
    }
}

// Null characters are dropped, and what the code page lacks becomes one "?". U+0080 is refused
// because byte 0x80 already stands for the euro sign, while byte 0x81 has no character of its own.
TEST(TextLimitTest, StorableTextIsWhatTheCodePageHolds) {
    const struct {
        QString text, storable;
    } cases[] = {
        {QString("a") + QChar(u'\0') + QChar(u'\0') + "b", "ab"},
        // The undefined bytes' C1 characters are stored; the other C1 characters are not.
        {QString(QChar(0x0081)) + QChar(0x0080) + QChar(0x009F), QString(QChar(0x0081)) + "??"},
        {QString(QChar(0x20AC)) + QChar(0x0178) + QChar(0x0100),
         QString(QChar(0x20AC)) + QChar(0x0178) + "?"},
        // A surrogate pair is one character; a lone surrogate, either half, one too.
        {QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y"},
        {QString(QChar(0xD83D)) + "z" + QChar(0xDE00), "?z?"},
        {"tab\tand\r\nbreaks?", "tab\tand\r\nbreaks?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Storable(c.text), c.storable) << c.text.toStdString();
    }
}

TEST(TextLimitTest, NoLimitLeavesRoomForAnything) {
    // A limit of 0 means none. Just a lower bound is checked, so the exact large number is left
    // open.
    EXPECT_GE(RoomFor(0, 100000, 0), 1 << 30);
    EXPECT_EQ(CutToFit(QString(70000, u'x'), RoomFor(0, 5, 0)).size(), 70000);
}

TEST(TextLimitTest, CutToFitKeepsTheStartAndNeverSplitsASurrogatePair) {
    // Four UTF-16 units long. A room of 2 would end between the pair's halves, so the cut falls
    // back to "a"; a room of 3 takes the whole pair.
    const QString clef = QString::fromUtf16(u"a\U0001D11Eb");  // a, a surrogate pair, b
    const struct {
        QString text;
        int room;
        QString expected;
    } cases[] = {
        {"hello", 10, "hello"},  {"hello", 5, "hello"}, {"hello", 3, "hel"},
        {"hello", 0, ""},        {"hello", -2, ""},     {clef, 4, clef},
        {clef, 3, clef.left(3)}, {clef, 2, "a"},        {clef, 1, "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutToFit(c.text, c.room), c.expected) << c.text.toStdString() << " " << c.room;
    }
}

TEST(TextLimitTest, FirstLineEndsAtAnyLineBreak) {
    EXPECT_EQ(FirstLine("ab\r\ncd"), "ab");
    EXPECT_EQ(FirstLine("ab\ncd"), "ab");
    EXPECT_EQ(FirstLine("ab\rcd"), "ab");
    EXPECT_EQ(FirstLine("\nab"), "");
    EXPECT_EQ(FirstLine("abc"), "abc");
}

// "\r\n" counts as one break only in that order: "\r\r\n" is a lone "\r" and then a pair, and
// "\n\r" is two breaks.
TEST(TextLimitTest, EveryKindOfLineBreakBecomesOne) {
    const struct {
        QString text, expected;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\r\r\nb", "a\n\nb"},
        {"a\n\r\nb", "a\n\nb"},
        {"a\n\rb", "a\n\nb"},
        {QString("a") + QChar::ParagraphSeparator + "b" + QChar::LineSeparator + "c", "a\nb\nc"},
        {"\r\n", "\n"},
        {"no break", "no break"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeLineBreaks(c.text), c.expected);
    }
}

TEST(TextLimitTest, StoredLengthCountsALineBreakTwice) {
    // Two letters and two breaks of two make 6.
    EXPECT_EQ(StoredLength("a\nb\n"), 6);
    EXPECT_EQ(StoredLength(""), 0);
    EXPECT_EQ(StoredLength(NormalizeLineBreaks("ab\r\ncd")), QString("ab\r\ncd").size());
}

// "line1" takes 5 and its break 2 more. A room of 8 leaves one character for "l", 7 ends just
// after the break, and 6 drops the break and leaves one place unused. Surrogate pairs stay whole
// here too.
TEST(TextLimitTest, CutToFitStoredLeavesOutALineBreakThatWouldOnlyHalfFit) {
    const QString clef = QString::fromUtf16(u"a\U0001D11E");
    const struct {
        QString normalized;
        int room;
        QString expected;
    } cases[] = {
        {"line1\nline2", 100, "line1\nline2"},
        {"line1\nline2", 8, "line1\nl"},
        {"line1\nline2", 7, "line1\n"},
        {"line1\nline2", 6, "line1"},
        {"line1\nline2", 5, "line1"},
        {"\n\n", 3, "\n"},
        {"abc", 0, ""},
        {clef, 2, "a"},
        {clef, 3, clef},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutToFitStored(c.normalized, c.room), c.expected)
            << c.normalized.toStdString() << " " << c.room;
    }
}

}  // namespace
}  // namespace tarnel::controls
