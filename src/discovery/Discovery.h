#pragma once

#include <string>
#include <vector>

// Where the game keeps its character option files and how each is shown to the player.
namespace tarnel::discovery {

inline constexpr char kServerNamesFile[] = "EQServerNames.ini";
inline constexpr char kServerNamesSection[] = "EQServerNames";
inline constexpr char kOptFilePattern[] = "*_*.opt";

// The game's install folder from the registry, ending in a path separator; the current folder
// ("." and the separator) when the game's key can't be opened. Reads the registry on every
// call. Throws ERegistryException when the folder value is not text. On Linux the folder named
// by TARNEL_GAME_FOLDER comes first, and the game's folder in a Steam library before the
// current folder.
std::string GameFolder();

// Whether gameFolder, as GameFolder returned it, is the game's folder as found rather than the
// current folder taken in its place.
bool IsFoundGameFolder(const std::string& gameFolder);

struct OptFileEntry {
    std::string Path;     // the game folder followed by the file's name
    std::string Caption;  // how File > Open lists it
};

// One entry per option file in gameFolder: on Windows in the order the system lists them, which
// is by name ignoring case; elsewhere sorted so, by name ignoring ASCII case. The caption is
// the display name when programFolder holds the server-names file (looked for afresh for each
// file, read once for the whole listing), otherwise the bare file name.
std::vector<OptFileEntry> ListOptFiles(const std::string& gameFolder,
                                       const std::string& programFolder);

// The caption File > Open lists the option file at path under, as ListOptFiles makes it.
std::string OptFileCaption(const std::string& path, const std::string& programFolder);

struct SplitName {
    std::string CharacterPart;
    // " (<long name>)" from the server-names file in the program's folder, " (Server: <server
    // part>)" when the file lacks the server, and "" when there is no such file.
    std::string ServerDescription;
};

// Every underscore of the name part ends a segment; later segments join the character part
// with a blank in front, and the last one, up to its first dot, is the server part.
SplitName SplitOptFileName(const std::string& fileName, const std::string& programFolder);

// The character part, a blank, and the server description.
std::string DisplayName(const std::string& fileName, const std::string& programFolder);

// The folder of the program's own executable, ending in a path separator: where the
// server-names file is looked for.
std::string ProgramFolder();

}  // namespace tarnel::discovery
