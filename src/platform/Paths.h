#pragma once

#include <string>

// Path strings, and the program's own path. Paths are UTF-8 text on every platform.
namespace tarnel::files {

// The separator that ends a folder path: '\' on Windows, '/' elsewhere.
char PathDelimiter();

// The path with the extension of its name part (from its last dot) replaced by ext, which
// includes its own dot; a name without a dot gets ext appended.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// The name part of a path, after its last separator.
std::string ExtractFileName(const std::string& path);

// The folder part of a path, up to and including its last separator ("" when it has none).
std::string ExtractFilePath(const std::string& path);

// Full path of the running executable.
std::string ProgramPath();
std::string SystemProgramPath();  // the same, ignoring the test seam

}  // namespace tarnel::files

// Seam for tests of code that looks beside the program: an empty path restores the real one.
// Returns the path it replaces.
namespace tarnel::files::testing {
std::string SetProgramPath(std::string path);
}  // namespace tarnel::files::testing
