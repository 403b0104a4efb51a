#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

#include "text/CodePage1252.h"

// The code page's conversions for Qt's strings, for the layers that show text with Qt (the
// controls and the window); the core below them never includes this.
namespace tarnel::cp1252 {

// The bytes as Qt's text, one character per byte.
inline QString ToQString(std::string_view bytes) {
    return QString::fromStdU16String(ToUtf16(bytes));
}

// Qt's text as the code page's bytes, as FromUtf16 makes them.
inline std::string FromQString(QStringView text) {
    return FromUtf16(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

}  // namespace tarnel::cp1252
