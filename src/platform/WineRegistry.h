#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Windows registry as Wine keeps it on Linux: text files inside a prefix (a folder that
// holds a Windows system), and drive letters that are links in the prefix's dosdevices folder.
namespace tarnel::wine {

// A text value of a key under HKEY_LOCAL_MACHINE from the text of a prefix's machine registry
// file (system.reg). Key and value names are compared without regard to letter case. nullopt
// when the text is not a Wine registry file or has no such key; "" when the key has no such
// value. A REG_SZ or REG_EXPAND_SZ value is returned as stored (not expanded), its escapes
// decoded to UTF-8, cut at its first NUL; one whose text is broken off reads as no key, as a
// file that can't be read does. A value of another type throws ERegistryException
// "Invalid data type for '<valueName>'".
std::optional<std::string> ReadRegistryString(std::string_view registryText,
                                              const std::string& keyPath,
                                              const std::string& valueName);

// What a registry text holds for one value of one key.
struct RegistryValue {
    // nullopt when there is no such key (or the value's text is broken off), "" when the key has
    // no such value.
    std::optional<std::string> text;
    // The value is not text.
    bool otherType = false;

    // The text; throws ERegistryException "Invalid data type for '<valueName>'" for a value of
    // another type.
    std::optional<std::string> Get(const std::string& valueName) const;
};

// One value of several keys from one pass over the text, in the order of keyPaths, each as
// ReadRegistryString reads it. Nothing after a first line that is not a registry header is
// looked at, nor anything after the last key's values.
std::vector<RegistryValue> ReadRegistryValues(std::string_view registryText,
                                              const std::vector<std::string>& keyPaths,
                                              const std::string& valueName);

// The same, from one reading of a file. A file that is missing, can't be read or is larger
// than any real prefix's registry holds no key.
std::vector<RegistryValue> ReadRegistryFileValues(const std::filesystem::path& file,
                                                  const std::vector<std::string>& keyPaths,
                                                  const std::string& valueName);
// The one key's value from a file, as ReadRegistryString reads it.
std::optional<std::string> ReadRegistryFileString(const std::filesystem::path& file,
                                                  const std::string& keyPath,
                                                  const std::string& valueName);

// The Linux path that an absolute Windows path ("C:\Games\EQ") names in the prefix: the drive
// through its dosdevices link (letter case ignored), then each folder, matched without regard
// to letter case as Windows would where the exact name is absent. "." and ".." are resolved by
// the text first, as Windows does, and ".." never leaves the drive (C:\.. is C:\). No trailing
// separator, so a drive mapped to the root gives "". nullopt for a path without a drive letter
// or a drive the prefix does not map.
std::optional<std::string> UnixPath(const std::filesystem::path& prefix,
                                    const std::string& windowsPath);

// Prefixes that may hold the game's registry, in the order they are consulted, each a folder
// holding system.reg, each once, relative paths (in Lutris's files, for one) passed over:
// $WINEPREFIX; ~/.wine; every Steam library's compatibility prefixes
// (steamapps/compatdata/*/pfx); Lutris's (~/Games/*, and those its game files under
// ~/.config/lutris/games name); Bottles' (native, then Flatpak).
std::vector<std::filesystem::path> Prefixes();

// Steam libraries: the native, the ~/.local/share and the Flatpak Steam folders that exist,
// each followed by the libraries its steamapps/libraryfolders.vdf lists (those with an absolute
// path); each once.
std::vector<std::filesystem::path> SteamLibraries();

// The library folders that the text of a libraryfolders.vdf names, in its order.
std::vector<std::string> LibraryFolderPaths(std::string_view vdfText);

}  // namespace tarnel::wine
