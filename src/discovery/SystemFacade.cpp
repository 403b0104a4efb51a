/*
 * Forwards two questions about the system, unchanged, to the platform code that answers them.
 */
#include "discovery/SystemFacade.h"

#include "platform/FileSearch.h"
#include "platform/VersionInfo.h"

namespace tarnel::discovery {

bool FileExists(const std::string& path) {
    return files::FileExists(path);
}

std::string ProgramFileVersion() {
    return versioninfo::ProgramFileVersion();
}

}  // namespace tarnel::discovery
