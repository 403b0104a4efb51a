// Where the game folder is on Linux: the chosen folder, the Wine registries, the Steam
// library's game folder, then the current folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "WinePrefix.h"
#include "discovery/Discovery.h"
#include "platform/Errors.h"

namespace tarnel::discovery {
namespace {

namespace fs = std::filesystem;

// Each test gets fresh folders for the home and the second library, and must point HOME at the
// first before it calls GameFolder.
class LinuxGameFolderTest : public ::testing::Test {
  protected:
    // Steam with two libraries; the game installed through Steam in the second.
    void InstallThroughSteam(const std::string& folderName) {
        const fs::path steam = home.Root() / ".local/share/Steam";
        // The first library holds only another game, so the lookup has to go on to the second one,
        // which it can learn of only from libraryfolders.vdf.
        fs::create_directories(steam / "steamapps/common/Other Game");
        fs::create_directories(library.Root() / "steamapps/common" / folderName);
        test::WriteText((steam / "steamapps/libraryfolders.vdf").string(),
                        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string() +
                            "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.Root().string() +
                            "\"\n\t}\n}\n");
    }

    test::TempDir home;
    test::TempDir library;
};

// Places are added from the last resort upwards and none is removed, so each new answer also shows
// that its place outranks those already there.
TEST_F(LinuxGameFolderTest, EachPlaceTakesOverWhenTheOnesBeforeItSayNothing) {
    const test::ScopedEnvironment noHome({{"HOME", home.Path()}});
    EXPECT_EQ(GameFolder(), "./");

    InstallThroughSteam("everQUEST");
    // The folder name matches whatever its case, and comes back spelled as it is on disk.
    EXPECT_EQ(GameFolder(), (library.Root() / "steamapps/common/everQUEST").string() + "/");

    // The registry file doubles backslashes: the value stored as C:\\EQ means C:\EQ, which becomes
    // drive_c/EQ inside the prefix.
    const fs::path prefix =
        test::MakeWinePrefix(home.Root() / ".wine", test::GameRegistry("\"Path\"=\"C:\\\\EQ\""));
    EXPECT_EQ(GameFolder(), (prefix / "drive_c/EQ").string() + "/");

    // A drive mapped to the root gives the root, with one separator.
    test::WriteText((prefix / "system.reg").string(), test::GameRegistry("\"Path\"=\"Z:\\\\\""));
    EXPECT_EQ(GameFolder(), "/");

    for (const std::string chosen : {"/games/eq", "/games/eq/"}) {
        const test::ScopedEnvironment environment(
            {{"HOME", home.Path()}, {"TARNEL_GAME_FOLDER", chosen}});
        EXPECT_EQ(GameFolder(), "/games/eq/") << chosen;
    }
    // An empty choice is no choice.
    const test::ScopedEnvironment environment({{"HOME", home.Path()}, {"TARNEL_GAME_FOLDER", ""}});
    // The answer falls back to the registry's Z: drive, still in place from above, and not to the
    // current folder.
    EXPECT_EQ(GameFolder(), "/");
}

TEST_F(LinuxGameFolderTest, ASteamFolderOfAnotherNameOrAFileIsNotTheGames) {
    const test::ScopedEnvironment environment({{"HOME", home.Path()}});
    InstallThroughSteam("EverQuest II");
    // An empty plain file bears the game's name here, so a match on the name alone would wrongly
    // give this path.
    test::WriteText((library.Root() / "steamapps/common/EverQuest").string(), "");
    EXPECT_EQ(GameFolder(), "./");
}

TEST_F(LinuxGameFolderTest, TheChosenFolderComesBeforeARegistryError) {
    test::MakeWinePrefix(home.Root() / ".wine", test::GameRegistry("\"Path\"=hex:00"));
    {
        // The block ends this environment before the next one adds the chosen folder; the faulty
        // registry value stays for both.
        const test::ScopedEnvironment environment({{"HOME", home.Path()}});
        EXPECT_THROW(GameFolder(), ERegistryException);
    }
    const test::ScopedEnvironment environment(
        {{"HOME", home.Path()}, {"TARNEL_GAME_FOLDER", "/games/eq"}});
    EXPECT_EQ(GameFolder(), "/games/eq/");
}

}  // namespace
}  // namespace tarnel::discovery
