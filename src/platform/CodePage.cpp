/*
 * Converts text between UTF-16LE bytes and UTF-8 one code point at a time, joining surrogate pairs
 * on the way in and splitting them on the way out.
 */
#include "platform/CodePage.h"

#include "text/Utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnel::codepage {

using utf8::kReplacement;

bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8) {
    utf8.clear();
    utf8.reserve(bytes.size());
    bool wellFormed = bytes.size() % 2 == 0;
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&bytes](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = unitAt(i);
        char32_t code = unit;
        // A high surrogate counts only with a low one right behind it: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. The extra ++i then skips the low half.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF) {
            code = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            code = kReplacement;
            wellFormed = false;
        }
        utf8::Append(utf8, code);
    }
    // The loop sees whole units only, so an odd last byte gets its replacement character here.
    if (bytes.size() % 2 != 0) {
        utf8::Append(utf8, kReplacement);
    }
    return wellFormed;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size() * 2);
    const auto put = [&bytes](char32_t unit) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code = utf8::Next(utf8, pos);
        if (code >= 0x10000) {
            // The upper and lower ten bits of the offset from 0x10000: 0x1F600 leaves 0xF600,
            // which splits into D83D and DE00.
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    return bytes;
}

}  // namespace tarnel::codepage
