// On Linux, started from a folder without characters, the window lists those of the game folder
// that a Wine prefix in the home folder names.
#include <QAction>
#include <QMenu>
#include <QStringList>
#include <filesystem>

#include "WindowFixture.h"
#include "WinePrefix.h"

namespace tarnel::ui::test {
namespace {

namespace fs = std::filesystem;

using WineGameFolderTest = WindowTest;

TEST_F(WineGameFolderTest, FileOpenListsTheCharactersOfTheGameFolderAWinePrefixNames) {
    tarnel::test::TempDir home;
    const fs::path prefix = tarnel::test::MakeWinePrefix(
        home.Root() / ".wine",
        tarnel::test::GameRegistry("\"Path\"=\"C:\\\\Program Files\\\\EverQuest\"",
                                   "Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\"
                                   "CurrentVersion\\\\App Paths\\\\Everquest.exe"));
    const fs::path gameFolder = prefix / "drive_c/Program Files/EverQuest";
    fs::create_directories(gameFolder);
    tarnel::test::WriteBytes((gameFolder / "Bob_alpha.opt").string(), SampleImage());
    tarnel::test::WriteBytes((gameFolder / "Ann_beta.opt").string(), SampleImage());
    tarnel::test::WriteText((gameFolder / "eqclient.ini").string(), "");
    ASSERT_TRUE(fs::is_empty(fs::current_path()));  // started where there are no characters

    const tarnel::test::ScopedEnvironment environment({{"HOME", home.Path()}});
    TForm1& window = Start();

    QAction* open = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->objectName() == "Open1") {
            open = action;
        }
    }
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->menu(), nullptr);
    emit open->menu()->aboutToShow();  // the entries are made when the submenu is shown
    QStringList captions;
    for (const QAction* entry : open->menu()->actions()) {
        captions << entry->text();
    }
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Ann_beta.opt", "Bob_alpha.opt"}));

    // Each entry opens the file in the game folder.
    Entry("Bob_alpha.opt")->trigger();
    EXPECT_EQ(window.windowTitle(), "Tarnel - Bob ");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
