#pragma once

#include <string>
#include <string_view>

// Text between the Unicode forms other programs save text files in. The core holds its texts
// as Windows-1252 bytes, as the option file does: text/CodePage1252.h converts those.
namespace tarnel::codepage {

// UTF-16LE bytes (without a byte-order mark) as UTF-8. Returns false when the bytes are no
// well-formed UTF-16 (an odd count or a surrogate without its pair), so that the UTF-8 would not
// give them back; such a unit then reads as U+FFFD.
bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8);

// Well-formed UTF-8 as UTF-16LE bytes (without a byte-order mark).
std::string Utf8ToUtf16Le(std::string_view utf8);

}  // namespace tarnel::codepage
