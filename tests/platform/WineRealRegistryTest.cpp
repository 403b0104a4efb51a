// The game's registry value in a prefix that real Wine made and wrote, read back the way the
// Linux build reads it. Skipped where Wine is not installed (tools/test-windows installs it).
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "WinePrefix.h"
#include "platform/Registry.h"
#include "platform/WineRegistry.h"

namespace tarnel::wine {
namespace {

namespace fs = std::filesystem;

// Walks the folders of PATH in order and returns the first regular file of that name with its
// owner's execute bit set. An empty entry, as in "/bin::/usr/bin", means the current folder, as it
// does to a shell.
std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        // With an error code passed in, a missing or unreadable folder counts as no match instead
        // of throwing.
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && (fs::status(candidate, error).permissions() &
                                                      fs::perms::owner_exec) != fs::perms::none) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Single-quoted for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A quote can't stand inside single quotes, so it closes them, adds an escaped quote and
        // opens them again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

TEST(WineRealRegistryTest, ReadsTheValueThatWineWrote) {
    const std::optional<fs::path> wine = FindProgram("wine");
    const std::optional<fs::path> wineserver = FindProgram("wineserver");
    // Both programs are needed: wine writes the value, wineserver is then waited for.
    if (!wine || !wineserver) {
        GTEST_SKIP() << "wine is not installed (tools/test-windows installs it)";
    }
    test::TempDir home;
    const fs::path prefix = home.Root() / "prefix";
    fs::create_directory(home.Root() / "tmp");
    // A bare environment: no display, no Mono or Gecko installer, no debug output.
    const std::string environment =
        "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=" + Quoted(home.Path()) +
        " TMPDIR=" + Quoted((home.Root() / "tmp").string()) +
        " WINEPREFIX=" + Quoted(prefix.string()) +
        " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
    const std::string key =
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe";
    const std::string log = (home.Root() / "wine.log").string();
    // Wine's server keeps the registry in memory and writes system.reg later, so "wineserver -w"
    // waits for it to end; without that the file could be read before the value is in it. The &&
    // keeps a failure of the first step as the final status, and the timeouts turn a hang into a
    // failure. The stored path has a space, double quotes and accented letters, so that Wine has
    // to escape part of it.
    const std::string command =
        environment + "timeout 300 " + Quoted(wine->string()) + " reg add " + Quoted(key) +
        " /v Path /t REG_SZ /d 'C:\\Games\\Ever \"Quest\"\\\xC3\x89t\xC3\xA9' /f >" + Quoted(log) +
        " 2>&1 && " + environment + "timeout 120 " + Quoted(wineserver->string()) + " -w >>" +
        Quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << "wine reg add failed:\n" << test::ReadText(log);

    const std::string stored = "C:\\Games\\Ever \"Quest\"\\\xC3\x89t\xC3\xA9";
    EXPECT_EQ(ReadRegistryFileString(prefix / "system.reg",
                                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
                                     "Everquest.exe",
                                     "Path"),
              stored);
    // Found through WINEPREFIX, and through the home folder's own prefix.
    fs::create_directories(prefix / "drive_c/Games");
    // Just drive_c/Games was created, so the parts below it are expected as the registry spells
    // them.
    const std::string expected =
        (prefix / "drive_c/Games/Ever \"Quest\"/\xC3\x89t\xC3\xA9").string();
    {
        // The inner block ends this environment before the prefix is moved and the next one is
        // set.
        const test::ScopedEnvironment variables(
            {{"HOME", home.Path()}, {"WINEPREFIX", prefix.string()}});
        EXPECT_EQ(
            registry::ReadLocalMachineString(
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe", "Path"),
            expected);
    }
    // Moved rather than built again, so the same Wine-written file is now found at the default
    // place under HOME.
    fs::rename(prefix, home.Root() / ".wine");
    const test::ScopedEnvironment variables({{"HOME", home.Path()}});
    EXPECT_EQ(registry::ReadLocalMachineString(
                  "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe", "Path"),
              (home.Root() / ".wine/drive_c/Games/Ever \"Quest\"/\xC3\x89t\xC3\xA9").string());
}

}  // namespace
}  // namespace tarnel::wine
