// On Linux, started from a folder without characters, the window lists those of the game folder
// that a Wine prefix in the home folder names.
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QStringList>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "WindowFixture.h"
#include "WinePrefix.h"

namespace tarnel::ui::test {
namespace {

namespace fs = std::filesystem;

class WineGameFolderTest : public WindowTest {
  protected:
    // A home whose Wine prefix names a game folder holding Bob and Ann; the test starts where
    // there are no characters.
    void SetUp() override {
        WindowTest::SetUp();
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
        ASSERT_TRUE(fs::is_empty(fs::current_path()));
    }

    tarnel::test::TempDir home;
};

TEST_F(WineGameFolderTest, FileOpenListsTheCharactersOfTheGameFolderAWinePrefixNames) {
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

// Searching the prefixes may take seconds; the folder found at start-up serves for the whole
// run. Here the prefix is out of reach after start-up, so a search now would find none.
TEST_F(WineGameFolderTest, CopyFromCharacterUsesTheGameFolderFoundAtStartUp) {
    std::optional<tarnel::test::ScopedEnvironment> environment;
    environment.emplace(std::map<std::string, std::string>{{"HOME", home.Path()}});
    Start();
    Entry("Bob_alpha.opt")->trigger();
    tarnel::test::TempDir otherHome;
    environment.reset();
    environment.emplace(std::map<std::string, std::string>{{"HOME", otherHome.Path()}});

    QStringList listed;
    workDialog = [&listed](QDialog& box) {
        const auto* list = box.findChild<QListWidget*>("ListBox1");
        for (int row = 0; list != nullptr && row < list->count(); ++row) {
            listed << list->item(row)->text();
        }
        return int{QDialog::Rejected};
    };
    Form().CopyfromCharacter1->trigger();
    EXPECT_EQ(listed, QStringList{"Ann_beta.opt"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
