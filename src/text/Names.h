#pragma once

#include <string>
#include <string_view>

#include "text/CodePage1252.h"
#include "text/Utf8.h"

namespace tarnel::names {

// A name the system gives (a file's, a folder's, a whole path) as the code page's text: the one
// form every name is shown in. A name that is well-formed UTF-8 is converted into the code page
// (a character it lacks as '?'), as Windows converts its Unicode names, and as Wine stores the
// names the game gives its files on Linux; a name that is not keeps its bytes, each the code
// page's character, since no encoding claims them.
inline std::string Shown(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        const char32_t code = utf8::Next(name, pos);
        if (code == utf8::kReplacement && pos == start + 1) {
            return std::string(name);  // malformed: no UTF-8
        }
        shown.push_back(cp1252::ByteOf(code));
    }
    return shown;
}

}  // namespace tarnel::names
