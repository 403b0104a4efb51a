#pragma once

#include <cstddef>
#include <string_view>

// Names the system and the game compare without regard to ASCII letter case: file names,
// registry keys and values, INI names, version-record keys. Other bytes compare as they are,
// whatever the code page makes of them.
namespace tarnel::ascii {

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// From the end, where the names of a series ("Line0", "Line1", "Macro10") differ.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace tarnel::ascii
