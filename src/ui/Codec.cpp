#include "ui/Codec.h"

#include <array>
#include <cstddef>

namespace tarnel::ui {
namespace {

// Bytes 0x80..0x9F; every other byte is the Latin-1 code point of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char kUnmappable = '?';

char16_t CharOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

// The byte for a code point, or kUnmappable.
char ByteOf(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    // C1 code points other than the five undefined bytes' are not in the code page, and the
    // table search rejects them because their slots hold other characters.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kUnmappable;
}

}  // namespace

QString FromAnsi(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) {
        text.append(QChar(CharOf(static_cast<unsigned char>(byte))));
    }
    return text;
}

std::string ToAnsi(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Nothing outside the Basic Multilingual Plane is in the code page.
            bytes.push_back(kUnmappable);
            ++i;
        } else if (ch.isSurrogate()) {
            bytes.push_back(kUnmappable);
        } else {
            bytes.push_back(ByteOf(ch.unicode()));
        }
    }
    return bytes;
}

}  // namespace tarnel::ui
