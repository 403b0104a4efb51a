#pragma once

#include <optional>
#include <string>

// Folders of the program's own, and removing the files it keeps in them. Paths are UTF-8 text
// on every platform, as everywhere in the file layer.
namespace tarnel::files {

// Makes folder and every missing folder above it, each made one synced into its parent, so that
// a file put in it durably is not lost with a folder the system had not yet written. Nothing
// when the folder exists; otherwise the reason it could not be made, in the system's words.
std::optional<std::string> MakeFolders(const std::string& folder);

// Removes the file of that name (a link itself, never what it leads to). False when it could not.
bool RemoveFile(const std::string& path);

// The path in full: made absolute from the current folder, with the links of the part that
// exists resolved and "." and ".." taken out, so that two names of one file mostly give one
// path. Where the system can't tell, the path made absolute as written.
std::string FullPath(const std::string& path);

}  // namespace tarnel::files
