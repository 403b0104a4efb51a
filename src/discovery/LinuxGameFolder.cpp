/*
 * Finds the game's folder on Linux from two sources: an environment variable, or a scan of each
 * Steam library's steamapps/common. Both give nullopt when they find nothing, and both pass what
 * they find through AsFolder, so a caller can append a file name directly.
 */
#include "discovery/LinuxGameFolder.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/Environment.h"
#include "platform/WineRegistry.h"
#include "text/Ascii.h"

namespace tarnel::discovery::linux_places {

namespace fs = std::filesystem;

namespace {

constexpr char kSteamGameFolder[] = "everquest";

// An empty path becomes "/"; testing for it first also keeps back() off an empty string.
std::string AsFolder(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

}  // namespace

std::optional<std::string> ChosenGameFolder() {
    const std::optional<std::string> chosen = environment::Get("TARNEL_GAME_FOLDER");
    if (!chosen || chosen->empty()) {
        return std::nullopt;
    }
    return AsFolder(*chosen);
}

std::optional<std::string> SteamGameFolder() {
    for (const fs::path& library : wine::SteamLibraries()) {
        std::set<fs::path> matches;  // sorted, so that the choice does not vary
        // With an error code instead of exceptions, a library that lacks steamapps/common ends the
        // loop and the next library is tried.
        std::error_code error;
        for (fs::directory_iterator it(library / "steamapps/common", error), last;
             !error && it != last; it.increment(error)) {
            if (ascii::SameIgnoringCase(it->path().filename().string(), kSteamGameFolder) &&
                it->is_directory(error)) {
                matches.insert(it->path());
            }
        }
        if (!matches.empty()) {
            return AsFolder(matches.begin()->string());
        }
    }
    return std::nullopt;
}

}  // namespace tarnel::discovery::linux_places
