#include "discovery/Discovery.h"

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/VersionInfo.h"

#ifndef _WIN32
#include "discovery/LinuxGameFolder.h"
#endif

namespace tarnel::discovery {

namespace {

const char kGameKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe";
const char kGamePathValue[] = "Path";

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
    return std::string(".") + files::PathDelimiter();
}

std::vector<OptFileEntry> ListOptFiles(const std::string& gameFolder,
                                       const std::string& programFolder) {
    std::vector<OptFileEntry> entries;
    for (const std::string& name : files::FindFiles(gameFolder, kOptFilePattern)) {
        const bool named = files::FileExists(programFolder + kServerNamesFile);
        entries.push_back({gameFolder + name, named ? DisplayName(name, programFolder) : name});
    }
    return entries;
}

SplitName SplitOptFileName(const std::string& fileName, const std::string& programFolder) {
    SplitName result;
    std::string rest = files::ExtractFileName(fileName);
    for (std::size_t p = rest.find('_'); p != std::string::npos; p = rest.find('_')) {
        result.CharacterPart += rest.substr(0, p);
        rest = " " + rest.substr(p + 1);
    }
    const std::size_t dot = rest.find('.');
    const std::string serverPart = dot == std::string::npos ? std::string() : rest.substr(0, dot);
    result.ServerDescription = ServerDescription(serverPart, programFolder);
    return result;
}

std::string ServerDescription(const std::string& serverPart, const std::string& programFolder) {
    const std::string namesFile = programFolder + kServerNamesFile;
    if (!files::FileExists(namesFile)) {
        return {};
    }
    const IniFile ini(namesFile);
    return " (" + ini.ReadString(kServerNamesSection, serverPart, "Server: " + serverPart) + ")";
}

std::string DisplayName(const std::string& fileName, const std::string& programFolder) {
    const SplitName split = SplitOptFileName(fileName, programFolder);
    return split.CharacterPart + " " + split.ServerDescription;
}

std::string ProgramFolder() {
    return files::ExtractFilePath(files::ProgramPath());
}

std::string ProgramFileVersion() {
    return versioninfo::ProgramFileVersion();
}

bool FileExists(const std::string& path) {
    return files::FileExists(path);
}

}  // namespace tarnel::discovery
