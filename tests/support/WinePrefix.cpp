/*
 * Fakes the parts of a Wine installation a test needs: the environment variables, a system.reg
 * text and the folder tree that holds it.
 */
#include "WinePrefix.h"

#include "TestFiles.h"
#include "platform/Environment.h"

namespace tarnel::test {

namespace fs = std::filesystem;

ScopedEnvironment::ScopedEnvironment(std::map<std::string, std::string> variables)
    : seam_(&environment::testing::SetVariables, std::move(variables)) {}

std::string GameRegistry(const std::string& valueLines, const std::string& key) {
    // The key is inserted as given, so its backslashes must already be doubled.
    return std::string(kRegistryHeader) + "[Software\\\\Wine] 1700000000\n#time=1d9\n\n[" + key +
           "] 1700000001\n#time=1da\n" + valueLines + "\n[System\\\\Select] 1700000002\n" +
           "\"Current\"=dword:00000001\n";
}

fs::path MakeWinePrefix(const fs::path& folder, const std::string& registryText) {
    fs::create_directories(folder / "drive_c");
    fs::create_directories(folder / "dosdevices");
    // The target resolves from dosdevices, not from the current folder; a link that already exists
    // makes this throw.
    fs::create_directory_symlink("../drive_c", folder / "dosdevices/c:");
    fs::create_directory_symlink("/", folder / "dosdevices/z:");
    WriteText((folder / "system.reg").string(), registryText);
    return folder;
}

}  // namespace tarnel::test
