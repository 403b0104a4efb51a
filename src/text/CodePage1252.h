#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/Utf8.h"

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

namespace detail {
// Appends utf8 to bytes as the code page's bytes; a malformed sequence is kUnmappable per byte,
// or, when strict, ends the conversion: false then.
inline bool AppendFromUtf8(std::string_view utf8, bool strict, std::string& bytes) {
    bytes.reserve(bytes.size() + utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t code = utf8::Next(utf8, pos);
        if (strict && code == utf8::kReplacement && pos == start + 1) {
            return false;
        }
        bytes.push_back(ByteOf(code));
    }
    return true;
}
}  // namespace detail

// UTF-8 text as the code page's bytes, one per character: a character the code page lacks
// becomes kUnmappable, and so does each byte of a malformed sequence.
inline std::string FromUtf8(std::string_view utf8) {
    std::string bytes;
    detail::AppendFromUtf8(utf8, false, bytes);
    return bytes;
}

// The same for text that is well-formed UTF-8; nothing for text that is not.
inline std::optional<std::string> FromWellFormedUtf8(std::string_view utf8) {
    std::string bytes;
    if (!detail::AppendFromUtf8(utf8, true, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

// The code page's bytes as UTF-8 text.
inline std::string ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size());
    for (const char byte : bytes) {
        utf8::Append(utf8, CharOf(static_cast<unsigned char>(byte)));
    }
    return utf8;
}

// UTF-16 text as the code page's bytes, one per character: a character the code page lacks
// becomes kUnmappable. Nothing outside the Basic Multilingual Plane is in the code page, so a
// surrogate pair is one kUnmappable, as is a surrogate without its pair.
inline std::string FromUtf16(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0xD800 || unit > 0xDFFF) {
            bytes.push_back(ByteOf(unit));
            continue;
        }
        if (unit <= 0xDBFF && i + 1 < text.size() && isLow(text[i + 1])) {
            ++i;
        }
        bytes.push_back(kUnmappable);
    }
    return bytes;
}

// The code page's bytes as UTF-16 text, one unit per byte.
inline std::u16string ToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        text.push_back(CharOf(static_cast<unsigned char>(byte)));
    }
    return text;
}

}  // namespace tarnel::cp1252
