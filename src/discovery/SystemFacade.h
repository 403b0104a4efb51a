#pragma once

#include <string>

// The window links no platform code; what it needs of the system beyond discovery it asks
// through here.
namespace tarnel::discovery {

// True when path names an existing entry that is not a folder: what a file picked in a dialog
// must be before it is opened or imported.
bool FileExists(const std::string& path);

// The "FileVersion" of the program's own version record, as the About box shows it.
std::string ProgramFileVersion();

}  // namespace tarnel::discovery
