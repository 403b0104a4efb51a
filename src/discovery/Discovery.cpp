#include "discovery/Discovery.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/FileSearch.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "text/Names.h"

#ifndef _WIN32
#include "discovery/LinuxGameFolder.h"
#include "text/Ascii.h"
#endif

namespace tarnel::discovery {

namespace {

const char kGameKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe";
const char kGamePathValue[] = "Path";

// The server-names file of one listing: looked for before each entry, as a player may add or
// remove it at any time, but read and parsed only the first time it is found, so that a
// crowded game folder does not parse the same file once per character.
class ServerNames {
  public:
    explicit ServerNames(const std::string& programFolder)
        : path_(programFolder + kServerNamesFile) {}

    // The parsed file, or nullptr when it does not exist now.
    const IniFile* Find() {
        if (!files::FileExists(path_)) {
            return nullptr;
        }
        if (!parsed_) {
            parsed_.emplace(path_);
        }
        return &*parsed_;
    }

  private:
    std::string path_;
    std::optional<IniFile> parsed_;
};

std::string DescriptionFrom(const std::string& serverPart, const IniFile* names) {
    if (names == nullptr) {
        return {};
    }
    return " (" + names->ReadString(kServerNamesSection, serverPart, "Server: " + serverPart) + ")";
}

// A file name as File > Open and the title show it: in the code page of the game's texts, as
// the server names are, by the one rule for every name shown.
std::string ShownName(const std::string& name) {
    return names::Shown(name);
}

// The character part and the server description of a file name, with the server-names file
// found for it, if any.
SplitName Split(const std::string& fileName, const IniFile* names) {
    std::string character;
    std::string rest = ShownName(files::ExtractFileName(fileName));
    for (std::size_t p = rest.find('_'); p != std::string::npos; p = rest.find('_')) {
        character += rest.substr(0, p);
        rest = " " + rest.substr(p + 1);
    }
    const std::size_t dot = rest.find('.');
    const std::string server = dot == std::string::npos ? std::string() : rest.substr(0, dot);
    return {std::move(character), DescriptionFrom(server, names)};
}

std::string Composed(const SplitName& name) {
    return name.CharacterPart + " " + name.ServerDescription;
}

// A listed file's caption, with the server-names file found for it, if any.
std::string CaptionWith(const std::string& fileName, const IniFile* names) {
    return names == nullptr ? ShownName(fileName) : Composed(Split(fileName, names));
}

std::string CurrentFolder() {
    return std::string(".") + files::PathDelimiter();
}

}  // namespace

std::string GameFolder() {
#ifndef _WIN32
    if (std::optional<std::string> chosen = linux_places::ChosenGameFolder()) {
        return *chosen;
    }
#endif
    if (const std::optional<std::string> path =
            registry::ReadLocalMachineString(kGameKey, kGamePathValue)) {
        return *path + files::PathDelimiter();
    }
#ifndef _WIN32
    if (std::optional<std::string> steam = linux_places::SteamGameFolder()) {
        return *steam;
    }
#endif
    return CurrentFolder();
}

bool IsFoundGameFolder(const std::string& gameFolder) {
    return gameFolder != CurrentFolder();
}

// The names in the order the game's own system lists a folder: by name, letters compared in
// upper case (so "_" comes after them, as on Windows), bytes compared unsigned. Windows' search
// returns them so; a Linux folder lists them in an order of its own.
std::vector<std::string> InListingOrder(std::vector<std::string> names) {
#ifndef _WIN32
    // Each name's key is made once: compared case by case, a crowded folder's sort cost as much
    // as the rest of start-up. Names a Linux folder may hold side by side, differing only in
    // case, keep their byte order.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        std::string key = name;
        std::ranges::transform(key, key.begin(), ascii::Upper);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    std::ranges::sort(keyed);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
#endif
    return names;
}

std::vector<OptFileEntry> ListOptFiles(const std::string& gameFolder,
                                       const std::string& programFolder) {
    std::vector<OptFileEntry> entries;
    ServerNames names(programFolder);
    for (const std::string& name : InListingOrder(files::FindFiles(gameFolder, kOptFilePattern))) {
        entries.push_back({gameFolder + name, CaptionWith(name, names.Find())});
    }
    return entries;
}

std::string OptFileCaption(const std::string& path, const std::string& programFolder) {
    return CaptionWith(files::ExtractFileName(path), ServerNames(programFolder).Find());
}

SplitName SplitOptFileName(const std::string& fileName, const std::string& programFolder) {
    return Split(fileName, ServerNames(programFolder).Find());
}

std::string DisplayName(const std::string& fileName, const std::string& programFolder) {
    return Composed(SplitOptFileName(fileName, programFolder));
}

std::string ProgramFolder() {
    return files::ExtractFilePath(files::ProgramPath());
}

}  // namespace tarnel::discovery
