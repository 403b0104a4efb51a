#include <string>

#include <gtest/gtest.h>

#include "ui/Codec.h"

namespace tarnel::ui {
namespace {

TEST(CodecTest, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const QString text = FromAnsi(all);
    ASSERT_EQ(text.size(), 256);  // one character per byte, the zero byte included
    EXPECT_EQ(ToAnsi(text), all);
}

// Which character each byte stands for is the code page's, tested in CodePageTest; these prove
// that Qt's text reaches it and comes back one character per byte.

TEST(CodecTest, TextKeepsItsOrderAndEmbeddedZeros) {
    const std::string bytes("Caf\xE9\0\x80 5", 8);
    const QString text = FromAnsi(bytes);
    EXPECT_EQ(text, QString::fromUtf8("Caf\xC3\xA9") + QChar(u'\0') +
                        QString::fromUtf8("\xE2\x82\xAC 5"));
    EXPECT_EQ(ToAnsi(text), bytes);
    EXPECT_TRUE(FromAnsi("").isEmpty());
    EXPECT_EQ(ToAnsi(QString()), "");
}

TEST(CodecTest, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    struct Case {
        const char16_t* text;
        const char* bytes;
    };
    const Case cases[] = {
        {u"\u20AC", "\x80"},       // mappable despite being above U+00FF
        {u"\u03A9", "?"},          // Greek capital omega
        {u"\u0080", "?"},          // C1 control whose byte holds the euro sign
        {u"\u009F", "?"},          // likewise for Y with diaeresis
        {u"\u0100", "?"},          // just past Latin-1
        {u"a\U0001F600b", "a?b"},  // emoji: a surrogate pair is one character
        {u"\U0001F600\U0001F600", "??"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ToAnsi(text), c.bytes);
    }
}

TEST(CodecTest, LoneSurrogatesBecomeQuestionMarks) {
    const QChar high(char16_t{0xD83D});
    const QChar low(char16_t{0xDE00});
    EXPECT_EQ(ToAnsi(QString(high)), "?");
    EXPECT_EQ(ToAnsi(QString(low)), "?");
    EXPECT_EQ(ToAnsi(QString(high) + QChar(u'x')), "?x");
    EXPECT_EQ(ToAnsi(QString(low) + QString(high)), "??");  // reversed order is no pair
}

}  // namespace
}  // namespace tarnel::ui
