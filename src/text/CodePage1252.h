#pragma once

#include <array>
#include <cstddef>

// The Windows-1252 code page the option file's texts are written in: the one table both the
// core's file reading and the window's text conversion use.
namespace tarnel::cp1252 {

inline constexpr char kUnmappable = '?';

// Bytes 0x80..0x9F; every other byte is the Latin-1 code point of the same value. The five
// bytes the code page leaves undefined stand for the C1 code points of the same value, so that
// every byte has a character and comes back unchanged.
inline constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// The character of a byte.
constexpr char16_t CharOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kHighControls[byte - 0x80u];
    }
    return byte;
}

// The byte of a character, or kUnmappable when the code page has none.
constexpr char ByteOf(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    // C1 code points other than the five undefined bytes' are not in the code page: their
    // slots hold other characters, so the search rejects them.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kUnmappable;
}

}  // namespace tarnel::cp1252
