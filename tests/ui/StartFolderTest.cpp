// Where the file dialogs start, and what the window remembers of the macro exchange dialogs
// between runs.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>

#include "WindowFixture.h"
#include "WinePrefix.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "ui/Remembered.h"
#include "ui/StartFolder.h"

namespace tarnel::ui::test {
namespace {

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

// The places as folders that exist, unless a case says otherwise.
TEST(DialogStartFolderTest, TakesTheFirstPlaceThatIsAFolderAndNotTheProgramsOwn) {
    tarnel::test::TempDir root;
    const QString last = Q(root.File("last"));
    const QString game = Q(root.File("game"));
    const QString documents = Q(root.File("documents"));
    const QString home = Q(root.File("home"));
    const QString program = Q(root.File("program"));
    for (const QString& folder : {last, game, documents, home, program}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString gone = Q(root.File("gone"));
    const QString aFile = Q(root.File("last/macros.tnm"));
    tarnel::test::WriteText(aFile.toStdString(), "");
    const QString programSpelledOtherwise = program + "/./";

    const struct {
        const char* what;
        StartPlaces places;
        QString start;
    } cases[] = {
        {"where last used", {last, game, documents, home, program}, last},
        {"never used: the game folder", {{}, game, documents, home, program}, game},
        {"the last folder is gone", {gone, game, documents, home, program}, game},
        {"the last is a file now", {aFile, game, documents, home, program}, game},
        {"the last is the program's folder", {program, game, documents, home, program}, game},
        {"the program's folder spelled otherwise",
         {programSpelledOtherwise, game, documents, home, program},
         game},
        {"no game folder found: the documents", {{}, {}, documents, home, program}, documents},
        {"the game folder is gone", {{}, gone, documents, home, program}, documents},
        {"the game folder is the program's",
         {{}, programSpelledOtherwise, documents, home, program},
         documents},
        {"no documents folder: home", {{}, {}, gone, home, program}, home},
        {"only the program's folder", {program, program, program, program, program}, {}},
        {"no program folder known", {program, game, documents, home, {}}, program},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialogStartFolder(c.places), c.start) << c.what;
    }
}

class ExchangeFolderTest : public WindowTest {
  protected:
    // The folder the last file dialog started in.
    QFileInfo LastStart() const { return QFileInfo(dialogs.back().InitialDir); }
    static QFileInfo Folder(const tarnel::test::TempDir& folder) {
        return QFileInfo(Q(folder.Path()));
    }
    void Export(const std::optional<std::string>& file) {
        dialogAnswer = file ? std::optional<QString>(Q(*file)) : std::nullopt;
        Form().AllMacros1->trigger();
    }
    void Import(const std::optional<std::string>& file) {
        dialogAnswer = file ? std::optional<QString>(Q(*file)) : std::nullopt;
        Form().AllMacros2->trigger();
    }
};

// The dialogs start where the player last exported or imported, also in the next run; a
// cancelled dialog or a failed export leaves that place as it was.
TEST_F(ExchangeFolderTest, TheExchangeDialogsStartWhereThePlayerLastUsedThem) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    Start();
    Open("Bob_alpha.opt");

    Export(std::nullopt);
    ASSERT_EQ(dialogs.size(), 1u);
    // The current folder stands in for the game's folder here, and the game was not found:
    // neither it nor the program's folder is where a first export starts.
    EXPECT_TRUE(LastStart().isDir()) << LastStart().filePath().toStdString();
    EXPECT_NE(LastStart(), Folder(program));
    EXPECT_NE(LastStart(), QFileInfo(QDir::currentPath()));

    tarnel::test::TempDir exported;
    Export(exported.File("m.tnm"));
    Import(std::nullopt);
    EXPECT_EQ(LastStart(), Folder(exported)) << "import starts where the export went";

    Start();  // the next run
    Open("Bob_alpha.opt");
    Export(std::nullopt);
    EXPECT_EQ(LastStart(), Folder(exported));

    tarnel::test::TempDir imported;
    std::filesystem::copy_file(exported.File("m.tnm"), imported.File("other.tnm"));
    Import(imported.File("other.tnm"));
    Export(std::nullopt);
    EXPECT_EQ(LastStart(), Folder(imported)) << "export starts where the import came from";

    Export(exported.File("missing folder/m.tnm"));
    ASSERT_EQ(errors.size(), 1) << "the export failed";
    Import(std::nullopt);
    EXPECT_EQ(LastStart(), Folder(imported)) << "a folder that refused the file is not kept";
    EXPECT_EQ(QFileInfo(RememberedExchangeFolder()), Folder(imported));
}

// A file that would not import is no place to start the next time: the folder remembered
// stays the one before.
TEST_F(ExchangeFolderTest, AFailedImportIsNotRemembered) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    Start();
    Open("Bob_alpha.opt");
    tarnel::test::TempDir exported;
    Export(exported.File("m.tnm"));
    tarnel::test::TempDir refused;
    tarnel::test::WriteText(refused.File("binary.tnm"), std::string("[Macro0]\0\0\0\0", 12));

    Import(refused.File("binary.tnm"));
    ASSERT_EQ(errors.size(), 1) << "the import failed";
    EXPECT_EQ(QFileInfo(RememberedExchangeFolder()), Folder(exported));
    Export(std::nullopt);
    EXPECT_EQ(LastStart(), Folder(exported));
}

// The folder goes to Tarnel's own INI file, Tarnel/Tarnel.ini in the user's settings folder,
// the file earlier versions of Tarnel kept it in, so that an update finds it.
TEST_F(ExchangeFolderTest, TheFolderIsKeptInTarnelsOwnIniFile) {
    tarnel::test::TempDir folder;
    RememberExchangeFolder(Q(folder.Path()));
    const QSettings own(QSettings::IniFormat, QSettings::UserScope, "Tarnel", "Tarnel");
    EXPECT_TRUE(own.fileName().endsWith("/Tarnel/Tarnel.ini")) << own.fileName().toStdString();
    EXPECT_EQ(own.value("ExchangeFolder").toString(), Q(folder.Path()));
    EXPECT_EQ(RememberedExchangeFolder(), Q(folder.Path()));
}

#ifndef _WIN32
// With the game's folder found (here by TARNEL_GAME_FOLDER), a first export starts there; a
// remembered folder that has gone since gives way to it.
TEST_F(ExchangeFolderTest, WithoutARememberedFolderTheDialogsStartInTheGameFolder) {
    const tarnel::test::ScopedEnvironment environment({{"TARNEL_GAME_FOLDER", game.Path()}});
    WriteCharacter("Bob_alpha.opt", SampleImage());
    {
        tarnel::test::TempDir gone;
        RememberExchangeFolder(Q(gone.Path()));
    }
    Start();
    Open("Bob_alpha.opt");
    Export(std::nullopt);
    Import(std::nullopt);
    ASSERT_EQ(dialogs.size(), 2u);
    for (const FileDialog& dialog : dialogs) {
        EXPECT_EQ(QFileInfo(dialog.InitialDir), Folder(game)) << dialog.Title.toStdString();
    }
}
#endif

// The program's own folder is never where they start, even when the player last saved there.
TEST_F(ExchangeFolderTest, TheProgramsFolderIsNeverWhereTheyStart) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    Start();
    Open("Bob_alpha.opt");
    Export(program.File("m.tnm"));
    ASSERT_TRUE(errors.isEmpty());
    Export(std::nullopt);
    Import(std::nullopt);
    EXPECT_NE(QFileInfo(dialogs[1].InitialDir), Folder(program));
    EXPECT_NE(QFileInfo(dialogs[2].InitialDir), Folder(program));
}

// The game's folder as the registry gives it, for the case that has one.
std::string registryGameFolder;

std::optional<std::string> RegistryWithTheGame(const std::string&, const std::string&) {
    return registryGameFolder;
}

std::optional<std::string> RegistryWithoutTheGame(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<std::string> RegistryOfTheWrongType(const std::string&, const std::string& name) {
    throw ERegistryException("Invalid data type for '" + name + "'");
}

// With no character listed, File > Open's dialog starts in the game's folder; where the game
// was not found, as the exchange dialogs start then: in the documents, else at home. Never in
// the current folder, which stands in for the game's folder in the listing (started from its
// shortcut, the program's install folder), nor in the program's own.
TEST_F(ExchangeFolderTest, FileOpensDialogStartsInTheGameFolderElseInTheDocuments) {
    tarnel::test::TempDir found;
    registryGameFolder = found.Path();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QFileInfo documentsOrHome(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    const struct {
        const char* what;
        registry::testing::Reader registry;
        QFileInfo start;
    } cases[] = {
        {"the game found", &RegistryWithTheGame, Folder(found)},
        {"no game found", &RegistryWithoutTheGame, documentsOrHome},
        {"the game's registry entry unreadable", &RegistryOfTheWrongType, documentsOrHome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
#ifndef _WIN32
        // No chosen game folder, so that start-up reads the registry (as it always does on
        // Windows).
        const tarnel::test::ScopedEnvironment environment;
#endif
        tarnel::test::SeamGuard reader(&registry::testing::SetReader, c.registry);
        Start();
        ASSERT_EQ(Form().Open1->menu(), nullptr) << "File > Open lists no file";
        dialogAnswer = std::nullopt;
        Form().Open1->trigger();
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().Title, "Load Everquest Character Option File");
        EXPECT_EQ(LastStart(), c.start)
            << LastStart().filePath().toStdString() << ", not " << c.start.filePath().toStdString();
        EXPECT_NE(LastStart(), QFileInfo(QDir::currentPath()));
        EXPECT_NE(LastStart(), Folder(program));
    }
}

}  // namespace
}  // namespace tarnel::ui::test
