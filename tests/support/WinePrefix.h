#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "SeamGuard.h"

namespace tarnel::test {

// Replaces the process environment for a test's duration (HOME, WINEPREFIX, ...), so that the
// search for Wine prefixes sees the test's folders and nothing of the machine it runs on.
class ScopedEnvironment {
  public:
    explicit ScopedEnvironment(std::map<std::string, std::string> variables = {});

  private:
    SeamGuard seam_;
};

// The first lines of a registry file as Wine writes them.
inline constexpr char kRegistryHeader[] =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";

// A system.reg text with the game's install key (as written in the file, escapes included)
// holding the given value lines.
std::string GameRegistry(const std::string& valueLines,
                         const std::string& key =
                             "Software\\\\Microsoft\\\\Windows\\\\"
                             "CurrentVersion\\\\App Paths\\\\Everquest.exe");

// A Wine prefix in folder: drive_c with dosdevices/c: linked to it (relative, as Wine links
// it), z: linked to the root, and system.reg holding registryText. Returns folder.
std::filesystem::path MakeWinePrefix(const std::filesystem::path& folder,
                                     const std::string& registryText);

}  // namespace tarnel::test
