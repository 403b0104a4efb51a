#pragma once

#include <string>
#include <string_view>

// Text between the editor's 8-bit Windows-1252 bytes and the Unicode forms other programs save
// text files in. The core holds its texts as 1252 bytes, as the option file does.
namespace tarnel::codepage {

inline constexpr char kUnmappable = '?';

// UTF-8 text as 1252 bytes: one byte per character; a character the code page lacks and each
// malformed sequence become kUnmappable.
std::string FromUtf8(std::string_view utf8);

// 1252 bytes as UTF-8 text.
std::string ToUtf8(std::string_view bytes);

// UTF-16LE bytes (without a byte-order mark) as UTF-8. Returns false when the bytes are no
// well-formed UTF-16 (an odd count or a surrogate without its pair), so that the UTF-8 would not
// give them back; such a unit then reads as U+FFFD.
bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8);

// Well-formed UTF-8 as UTF-16LE bytes (without a byte-order mark).
std::string Utf8ToUtf16Le(std::string_view utf8);

}  // namespace tarnel::codepage
