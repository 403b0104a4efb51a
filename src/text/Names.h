#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/CodePage1252.h"

namespace tarnel::names {

// A name the system gives (a file's, a folder's, a whole path) as the code page's text: the one
// form every name is shown in. A name that is well-formed UTF-8 is converted into the code page
// (a character it lacks as '?'), as Windows converts its Unicode names, and as Wine stores the
// names the game gives its files on Linux; a name that is not keeps its bytes, each the code
// page's character, since no encoding claims them.
inline std::string Shown(std::string_view name) {
    std::optional<std::string> shown = cp1252::FromWellFormedUtf8(name);
    return shown ? std::move(*shown) : std::string(name);
}

}  // namespace tarnel::names
