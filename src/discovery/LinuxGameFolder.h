#pragma once

#include <optional>
#include <string>

// Where the game folder is on Linux when the Wine registries don't say.
namespace tarnel::discovery::linux_places {

// TARNEL_GAME_FOLDER from the environment, ending in '/'; nullopt when it is unset or empty.
std::optional<std::string> ChosenGameFolder();

// The game's folder in a Steam library (steamapps/common/EverQuest, the name compared without
// regard to letter case), ending in '/'; the first library's that has one, else nullopt.
std::optional<std::string> SteamGameFolder();

}  // namespace tarnel::discovery::linux_places
