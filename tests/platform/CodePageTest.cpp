/*
 * Checks the conversions between Windows-1252 bytes, UTF-8 and UTF-16LE. A string of all 256 byte
 * values goes out to Unicode and back, and tables then pin single characters and broken UTF-8 to
 * exact bytes. A character without a Windows-1252 byte comes out as '?', while broken UTF-16 comes
 * out as U+FFFD together with a false result.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "text/CodePage1252.h"

namespace tarnel::codepage {

namespace {

TEST(CodePageTest, EveryByteSurvivesTheWayThroughUnicode) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(cp1252::FromUtf8(cp1252::ToUtf8(all)), all);
    std::string utf16;
    // After this call utf16 holds UTF-8 again, the text having passed through UTF-16LE on the way.
    ASSERT_TRUE(Utf16LeToUtf8(Utf8ToUtf16Le(cp1252::ToUtf8(all)), utf16));
    EXPECT_EQ(cp1252::FromUtf8(utf16), all);
}

TEST(CodePageTest, CharactersMapToTheirWindows1252Bytes) {
    const struct {
        char32_t code;
        char byte;
    } cases[] = {
        {0x0000, '\0'},
        {U'A', 'A'},
        {0x007F, '\x7F'},
        {0x20AC, '\x80'},
        {0x201A, '\x82'},
        {0x0160, '\x8A'},
        {0x0152, '\x8C'},
        {0x2018, '\x91'},
        {0x2013, '\x96'},
        {0x2014, '\x97'},
        {0x2122, '\x99'},
        {0x017E, '\x9E'},
        {0x0178, '\x9F'},
        {0x00A0, '\xA0'},
        {0x00E9, '\xE9'},
        {0x00FF, '\xFF'},
        // The five bytes the code page leaves undefined stand for their own C1 code points.
        {0x0081, '\x81'},
        {0x008D, '\x8D'},
        {0x008F, '\x8F'},
        {0x0090, '\x90'},
        {0x009D, '\x9D'},
        // Other C1 code points: their bytes hold other characters.
        {0x0080, '?'},
        {0x009F, '?'},
        {0x0100, '?'},
        {0x65E5, '?'},
        {0x1F600, '?'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        EXPECT_EQ(cp1252::ByteOf(c.code), c.byte);
        // A '?' row has no way back: byte 0x3F is U+003F, not c.code.
        if (c.byte != '?') {
            EXPECT_EQ(char32_t{cp1252::CharOf(static_cast<unsigned char>(c.byte))}, c.code);
        }
    }
}

TEST(CodePageTest, MalformedUtf8IsOneUnmappableCharacterPerBadByte) {
    // ED A0 80 gives three '?', one for each bad byte, but F0 9F 98 80 is well formed and gives a
    // single one.
    const struct {
        const char* what;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"a cut sequence at the end", "a\xC3", "a?"},
        {"a stray continuation byte", "\x80z", "?z"},
        {"an overlong form", "\xC0\xAF", "??"},
        {"an encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"a four-byte character", "\xF0\x9F\x98\x80", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cp1252::FromUtf8(c.utf8), c.bytes);
    }
}

TEST(CodePageTest, Utf16SaysWhetherItCanBeGivenBack) {
    std::string utf8;
    // Low byte first, the units are D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
    // explicit length keeps the zero byte from ending the string.
    EXPECT_TRUE(Utf16LeToUtf8(std::string("\x3D\xD8\x00\xDE", 4), utf8));  // U+1F600
    EXPECT_EQ(utf8, "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16Le(utf8), std::string("\x3D\xD8\x00\xDE", 4));
    EXPECT_FALSE(Utf16LeToUtf8(std::string("\x00\xDC", 2), utf8));
    EXPECT_EQ(utf8, "\xEF\xBF\xBD");
    // Three bytes are one whole unit, 'a', and half of another; the odd byte becomes U+FFFD.
    EXPECT_FALSE(Utf16LeToUtf8(std::string("a\0b", 3), utf8));
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarnel::codepage
