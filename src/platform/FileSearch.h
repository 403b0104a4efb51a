#pragma once

#include <string>
#include <string_view>
#include <vector>

// Finding files in a folder.
namespace tarnel::files {

// True when the path names an existing entry that is not a folder.
bool FileExists(const std::string& path);

// Wildcard match of a whole name: '*' any run of characters, '?' one character, ASCII letter
// case ignored on every platform.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// Names (without folder) of the entries of folder whose names match pattern, in the order the
// directory lists them. Hidden and system entries are included; folders never are. A folder
// that can't be searched gives no names.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern);

}  // namespace tarnel::files
