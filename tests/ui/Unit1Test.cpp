/*
 * Drives the main window through its actions, menus and fields and checks what it then shows,
 * holds and writes to disk. Most tests put character files into a temporary game folder, call
 * Start, choose an entry with Open, and read the results through the probe. Message boxes and file
 * dialogs don't wait for a person: their texts gather in errors, information, warnings, questions
 * and dialogTitles, and dialogAnswer and answerYes supply the replies set beforehand. ExpectState
 * is the shared check of the two conditions the window moves between, no file open and one open.
 */
#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "WindowFixture.h"
#ifndef _WIN32
#include "WinePrefix.h"
#endif
#include "controls/Tag.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "ui/AboutUnit.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::ReadBytes;

// What the window enables, attaches and shows with no file open and with one open.
void ExpectState(TForm1& window, bool open) {
    const TForm1Probe probe(window);
    Ui::TForm1& f = probe.Form();
    // open serves as the expected value throughout, so one list of checks covers both states. A
    // missing model and null macro items belong to the closed state.
    EXPECT_EQ(probe.Opts() != nullptr, open);
    EXPECT_EQ(probe.MacroItem(0) != nullptr, open);
    EXPECT_EQ(probe.MacroItem(239) != nullptr, open);
    for (QAction* always : {f.Open1, f.Exit1, f.About1}) {
        EXPECT_TRUE(always->isEnabled()) << always->objectName().toStdString();
    }
    // Export1, Import1 and Macros1 are submenus, whose enabled state as entries is that of their
    // menuAction, so that is what joins the plain actions in this list.
    for (QAction* command : {f.Save1, f.Close1, f.Export1->menuAction(), f.Import1->menuAction(),
                             f.Cut1, f.Copy1, f.Paste1, f.Delete1, f.SelectAll1, f.KeepMacro,
                             f.Macros1->menuAction(), f.CopyfromCharacter1, f.OrganizeMacros1}) {
        EXPECT_EQ(command->isEnabled(), open) << command->objectName().toStdString();
    }
    // These lookups run with no file open as well, so PopupMenu1() has to give a menu holding all
    // seven names in both states; a name not found would be a null pointer here.
    for (const char* name : {"EmptyHK", "CombatHK", "AbilitiesHK", "InventoryHK", "MacrosHK",
                             "MainHK", "SpellGemsHK"}) {
        EXPECT_EQ(probe.PopupMenu1()->findChild<QAction*>(name)->isEnabled(), open) << name;
    }
    // The same in both states: the two conditions are joined by "or" under EXPECT_FALSE, so the
    // action must be neither visible nor enabled.
    EXPECT_FALSE(f.KeepInspection1->isVisible() || f.KeepInspection1->isEnabled());
    QList<QWidget*> editors = {f.Memo1, f.SpinEdit1, f.ColorButton, f.SpinEdit3};
    for (int n = 1; n <= 27; ++n) {
        // Edit7 is left out by number. A name that finds no widget would add a null pointer to
        // editors, and the loop over them dereferences each entry.
        if (n != 7) {
            editors << window.findChild<QWidget*>(QString("Edit%1").arg(n));
        }
    }
    // Starts at 2 because SpeedButton1 doesn't follow the file: it is expected to be disabled in
    // both states, as checked below.
    for (int n = 2; n <= 21; ++n) {
        editors << window.findChild<QWidget*>(QString("SpeedButton%1").arg(n));
    }
    for (QWidget* control : editors) {
        EXPECT_EQ(control->isEnabled(), open) << control->objectName().toStdString();
    }
    EXPECT_TRUE(f.PageControl1->isEnabled());
    EXPECT_FALSE(f.SpeedButton1->isEnabled());
    // With a file open the title depends on which file it is, so the tests that open one compare
    // it themselves.
    if (!open) {
        EXPECT_EQ(window.windowTitle(), "Tarnel");
    }
}

using WindowShellTest = WindowTest;

// A registry that holds the game's folder as a value of the wrong type.
std::optional<std::string> WrongTypeRegistry(const std::string&, const std::string& name) {
    // Takes the place of the registry reader at start-up. The message carries the name asked for,
    // so a request for Path yields "Invalid data type for 'Path'", which the tests compare in
    // full.
    throw ERegistryException("Invalid data type for '" + name + "'");
}

// Goes from closed to open and back, then from one file straight to another with no Close between,
// since the second path must replace the first file's contents by itself.
TEST_F(WindowShellTest, OpenCloseAndOpenAnotherMoveBetweenTheTwoStates) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    // A record of zero bytes has no macro labels, which is what makes a macro item read "[Empty]"
    // at the end of this test.
    WriteCharacter("Ann_beta.opt", Bytes(TTarnels::kRecordSize, 0));
    // Only alpha is given a name. Bob's entry therefore ends in "(Alpha Prime)", while Ann's, on
    // the unlisted beta, ends in "(Server:  beta)".
    WriteServerNames("[EQServerNames]\r\nalpha=Alpha Prime\r\n");
    TForm1& window = Start();
    ExpectState(window, false);

    Open("Bob  (Alpha Prime)");
    ExpectState(window, true);
    EXPECT_EQ(window.windowTitle(), "Tarnel - Bob  (Alpha Prime)");
    EXPECT_EQ(Form().Memo1->Text(), "Hello there");

    // The selectors leave 1 and the sheet leaves its place so that the checks after Close mean
    // something: the selectors must return to 1, the sheet must stay at 2.
    Form().SpinEdit1->SetValue(7);
    Form().SpinEdit3->SetValue(4);
    Form().PageControl1->setCurrentIndex(2);
    Form().Close1->trigger();
    ExpectState(window, false);
    for (int n : {1, 6, 8, 17, 18, 27}) {
        EXPECT_EQ(window.findChild<QLineEdit*>(QString("Edit%1").arg(n))->text(), "") << n;
    }
    EXPECT_EQ(Form().Memo1->Text(), "");
    EXPECT_EQ(Form().SpinEdit1->Value(), 1);
    EXPECT_EQ(Form().SpinEdit3->Value(), 1);
    EXPECT_EQ(Form().PageControl1->currentIndex(), 2) << "the active sheet stays";

    Open("Bob  (Alpha Prime)");
    Open("Ann  (Server:  beta)");
    ExpectState(window, true);
    EXPECT_EQ(window.windowTitle(), "Tarnel - Ann  (Server:  beta)");
    EXPECT_EQ(Probe().MacroItem(5)->text(), "[Empty]");
    // Two files were opened before this one in the same window. Entries added anew at each open,
    // without the earlier ones going, would make more than 12.
    EXPECT_EQ(Form().Page11->actions().size(), 12);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The selectors and the memo write into the model only while a file is open: opening fills
// them without writing, and once the file is closed they have no model to write to.
TEST_F(WindowShellTest, ChangeHandlersWriteOnlyWhileAFileIsOpen) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    Start();
    Open("Bob_alpha.opt");
    // Compared straight after the open, before any edit: a change handler that wrote back while
    // the fields were being filled could show as a difference here.
    EXPECT_EQ(tarnel::test::ToBytes(Probe().Opts()->Data()), SampleImage());
    Form().Memo1->SetText("typed");
    EXPECT_EQ(Probe().Opts()->GetInspection(), "typed");
    Form().SpinEdit3->SetValue(3);
    // A page has ten hotkeys and SpeedButton2 is the first of them, so page 3 gives (3 - 1) * 10 +
    // 1 = 21.
    EXPECT_EQ(Form().SpeedButton2->statusTip(), "Hotkey #21");

    // The same kinds of change are made with no model behind them. Fields that stay empty and an
    // empty error list show that the handlers neither loaded anything nor failed.
    Form().Close1->trigger();
    Form().Memo1->SetText("after");
    Form().SpinEdit1->SetValue(5);
    Form().SpinEdit3->SetValue(4);
    EXPECT_EQ(Form().Edit6->text(), "");
    EXPECT_EQ(Form().Edit8->text(), "");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// No server names are written, so the entry is chosen by its plain file name. The title still
// shows just the character's part, Bob, and the comparison includes the blank after it.
TEST_F(WindowShellTest, WithoutServerNamesEntriesAreFileNamesAndTheTitleKeepsItsBlank) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    Open("Bob_alpha.opt");
    EXPECT_EQ(window.windowTitle(), "Tarnel - Bob ");
}

TEST_F(WindowShellTest, AFailedOpenLeavesNoFileOpen) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    // 100 bytes are fewer than a record holds, so reading this file runs past its end.
    WriteCharacter("Zed_alpha.opt", Bytes(100, 1));
    TForm1& window = Start();
    Open("Bob_alpha.opt");
    // Chosen while Bob is open: the failure must leave the closed state, not Bob's data under a
    // failed command.
    Open("Zed_alpha.opt");
    EXPECT_EQ(errors, QStringList{"Read beyond end of file"});
    ExpectState(window, false);

    // A file that opened a moment ago is now gone, which fails with another message than a short
    // file does. The list still holds the first error, hence last().
    std::filesystem::remove(game.File("Bob_alpha.opt"));
    Open("Bob_alpha.opt");
    EXPECT_EQ(errors.last(), "File not found");
    ExpectState(window, false);
}

#ifndef _WIN32
// Windows' names ignore case: there the two names are one file.
TEST_F(WindowShellTest, EntriesOfNamesThatDifferOnlyInCaseOpenTheirOwnFile) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    Bytes other = SampleImage();
    // Changing the first byte of the inspection text turns "Hello there" into "Jello there", so
    // the memo tells which of the two files was read.
    other[TTarnels::kInspectionOffset] = 'J';
    WriteCharacter("BOB_alpha.opt", other);
    Start();
    Open("BOB_alpha.opt");
    EXPECT_EQ(Form().Memo1->Text(), "Jello there");
    Open("Bob_alpha.opt");
    EXPECT_EQ(Form().Memo1->Text(), "Hello there");
}

// A Linux folder lists its files in no order a player can follow; File > Open lists them as
// Windows would, by name ignoring case, and each entry still opens its own file.
TEST_F(WindowShellTest, FileOpenListsTheCharactersByNameAndEachEntryOpensItsOwn) {
    const std::vector<std::string> names = {"Zed_alpha.opt", "mira_beta.opt", "Bob_alpha.opt",
                                            "alice_alpha.opt"};
    for (const std::string& name : names) {
        Bytes image = SampleImage();
        // Marks each file with the first letter of its own name: mira_beta.opt holds "mello
        // there". The loop below compares that letter with the entry's caption.
        image[TTarnels::kInspectionOffset] = static_cast<std::uint8_t>(name[0]);
        WriteCharacter(name, image);
    }
    Start();
    auto* entries = Window().findChild<QMenu*>("OpenEntries");
    ASSERT_NE(entries, nullptr);
    // The menu is never popped up here, so the signal that Qt sends before showing one is sent by
    // hand, and whatever the window does at that moment has been done before the entries are read.
    emit entries->aboutToShow();
    QStringList captions;
    for (QAction* entry : entries->actions()) {
        captions << entry->text();
        entry->trigger();
        EXPECT_EQ(Form().Memo1->Text(), entry->text().left(1) + "ello there") << "its own file";
    }
    // A comparison by character code would put the capitals first: Bob, Zed, alice, mira. Ignoring
    // case gives alice, Bob, mira, Zed.
    EXPECT_EQ(captions,
              (QStringList{"alice_alpha.opt", "Bob_alpha.opt", "mira_beta.opt", "Zed_alpha.opt"}));
}
#endif

// Saves without an edit and compares the whole file, so a field that altered its value on the way
// in and out would be seen at whichever byte it touched.
TEST_F(WindowShellTest, LoadingWritesNothingIntoTheFile) {
    const Bytes image = SampleImage();
    const std::string path = WriteCharacter("Bob_alpha.opt", image);
    Start();
    Open("Bob_alpha.opt");
    Form().Save1->trigger();
    EXPECT_EQ(ReadBytes(path), image);
}

TEST_F(WindowShellTest, TheFirstSaveKeepsABackupOfTheFileOnDisk) {
    const Bytes image = SampleImage();
    const std::string path = WriteCharacter("Bob_alpha.opt", image);
    const std::string backup = game.File("Bob_alpha.bak");
    Start();
    Open("Bob_alpha.opt");
    // One typed character makes the saved file differ from the one on disk before, so a backup
    // taken after the save instead of before it would not pass.
    QTest::keyClick(Form().Memo1, Qt::Key_X);

    Form().Save1->trigger();
    // The game folder is the current one, "./" to the window, which names the files in full.
    const QString expected = "Backup|Saved Backup copy of \"" + FullPathInGame("Bob_alpha.opt") +
                             "\" as \"" + FullPathInGame("Bob_alpha.bak") + "\"";
    EXPECT_EQ(information, QStringList{expected});
    EXPECT_EQ(ReadBytes(backup), image) << "the state before the save";
    EXPECT_NE(ReadBytes(path), image);

    // Remembers the file as the first save left it. Once the backup is removed, the next save
    // makes a new one, and that must hold these bytes, not the file as first opened.
    const Bytes saved = ReadBytes(path);
    Form().Save1->trigger();
    EXPECT_EQ(information.size(), 1) << "a later save asks nothing";
    EXPECT_EQ(ReadBytes(backup), image);

    std::filesystem::remove(backup);
    Form().Save1->trigger();
    EXPECT_EQ(information.size(), 2);
    EXPECT_EQ(ReadBytes(backup), saved);
}

TEST_F(WindowShellTest, AFailedBackupStillSavesAndSaysSo) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    // A folder already bears the backup's name, so no file of that name can be made and the copy
    // fails while the save itself still can succeed.
    std::filesystem::create_directory(game.File("Bob_alpha.bak"));
    Start();
    Open("Bob_alpha.opt");
    // Home puts the typed letter in front of the text, so it lands on the first inspection byte,
    // the one read back at the end.
    QTest::keyClick(Form().Memo1, Qt::Key_Home);
    QTest::keyClick(Form().Memo1, Qt::Key_Y);
    Form().Save1->trigger();
    EXPECT_TRUE(information.isEmpty());
    ASSERT_EQ(warnings.size(), 1) << "a box that stays until dismissed";
    const QString said =
        "Backup|No backup copy was made of " + FullPathInGame("Bob_alpha.opt") + ": ";
    // The reason after the colon may differ from system to system, so the test fixes the words
    // before it and asks only that something follows.
    EXPECT_TRUE(warnings[0].startsWith(said)) << warnings[0].toStdString();
    EXPECT_GT(warnings[0].size(), said.size()) << "the reason follows";
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.opt"))[TTarnels::kInspectionOffset], 'y');
}

TEST_F(WindowShellTest, AFileAnotherProgramChangedIsSavedOverOnlyWhenThePlayerSaysSo) {
    const std::string path = WriteCharacter("Bob_alpha.opt", SampleImage());
    const std::string backup = game.File("Bob_alpha.bak");
    Start();
    Open("Bob_alpha.opt");
    QTest::keyClick(Form().Memo1, Qt::Key_Home);
    QTest::keyClick(Form().Memo1, Qt::Key_Y);
    Form().Save1->trigger();
    EXPECT_TRUE(questions.isEmpty()) << "a file as it was read saves without a question";
    // Without the first backup out of the way, its presence would hide whether the refused save
    // makes one and whether the accepted save copies the new state of the disk.
    std::filesystem::remove(backup);

    // The game writes the file when the character camps.
    const Bytes camped = tarnel::test::SeededImage(7);
    tarnel::test::WriteBytes(path, camped);
    // The caret still stands behind the y typed earlier, so the text becomes "yzHello there".
    QTest::keyClick(Form().Memo1, Qt::Key_Z);
    answerYes = false;
    Form().Save1->trigger();
    const QString question = "Tarnel|" + kHere +
                             "Bob_alpha.opt has been changed by another program since it was "
                             "opened. Save your changes into it anyway? What the other program "
                             "changed elsewhere is kept.";
    EXPECT_EQ(questions, QStringList{question});
    EXPECT_EQ(ReadBytes(path), camped) << "No writes nothing";
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_EQ(Probe().Opts()->GetInspection(), "yzHello there") << "and keeps the edits";

    answerYes = true;
    Form().Save1->trigger();
    // Asked a second time: refusing did not make the changed file the one the window compares
    // with.
    EXPECT_EQ(questions, (QStringList{question, question}));
    EXPECT_EQ(ReadBytes(backup), camped) << "the backup holds what was on disk";
    const Bytes saved = ReadBytes(path);
    // The end lies 13 bytes past the start of the inspection text, the length of "yzHello there",
    // so the comparison covers the edited text with nothing after it.
    EXPECT_EQ(std::string(saved.begin() + TTarnels::kInspectionOffset, saved.begin() + 37645),
              "yzHello there");
    // The save joins two sources: the inspection text comes from the window and everything else
    // from the file on disk. A byte differing outside that range would mean the old record had
    // been written over the other program's changes.
    for (const std::size_t offset : tarnel::test::ChangedOffsets(camped, saved)) {
        EXPECT_GE(offset, TTarnels::kInspectionOffset) << "the rest is the game's";
        EXPECT_LT(offset, TTarnels::kInspectionOffset + TTarnels::kInspectionSize);
    }
    // One backup box from the first save and one from the accepted save, whose backup had been
    // removed. The refused save adds none.
    EXPECT_EQ(information.size(), 2);

    Form().Save1->trigger();
    EXPECT_EQ(questions.size(), 2) << "what was saved is the file's state again";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(WindowShellTest, WithoutListedFilesFileOpenShowsTheDialogAndListsNothing) {
    // The character lies outside the game folder, so nothing is listed at start-up and the file is
    // reachable through the dialog alone.
    tarnel::test::TempDir elsewhere;
    tarnel::test::WriteBytes(elsewhere.File("Bob_alpha.opt"), SampleImage());
    TForm1& window = Start();
    // A shortcut reaches its action only while the window is active, so the window is shown and
    // activated before Ctrl+O is pressed.
    ASSERT_TRUE(ShowActive(window));
    EXPECT_EQ(Form().Open1->menu(), nullptr) << "File > Open lists no file";

    dialogAnswer = std::nullopt;  // cancelled
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogTitles, std::vector<std::string>{"Load Everquest Character Option File"});
    ExpectState(window, false);

    // A name the dialog returns for a file that doesn't exist opens nothing and reports nothing:
    // the comparison with errors further down has room for the short file's message alone.
    dialogAnswer = QString::fromStdString(elsewhere.File("missing_x.opt"));
    Form().Open1->trigger();
    ExpectState(window, false);

    dialogAnswer = QString::fromStdString(elsewhere.File("Bob_alpha.opt"));
    Form().Open1->trigger();
    ExpectState(window, true);
    EXPECT_EQ(Form().Memo1->Text(), "Hello there");
    EXPECT_EQ(Form().Open1->menu(), nullptr) << "File > Open lists no file";

    // Bob is open at this point, so the short file also shows that a failed open by way of the
    // dialog ends closed.
    tarnel::test::WriteBytes(elsewhere.File("Short_x.opt"), Bytes(5, 0));
    dialogAnswer = QString::fromStdString(elsewhere.File("Short_x.opt"));
    Form().Open1->trigger();
    EXPECT_EQ(errors, QStringList{"Read beyond end of file"});
    EXPECT_EQ(Form().Open1->menu(), nullptr) << "File > Open lists no file";
    ExpectState(window, false);
}

// With a file to list, Open1 leads to the entries, so neither the shortcut nor triggering the
// action itself may bring up the dialog.
TEST_F(WindowShellTest, WithListedFilesCtrlOHasNoActionOfItsOwn) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    ASSERT_TRUE(ShowActive(window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    Form().Open1->trigger();
    EXPECT_TRUE(dialogTitles.empty());
    ExpectState(window, false);
}

TEST_F(WindowShellTest, ARegistryValueOfTheWrongTypeIsShownAndTheWindowOpensAnyway) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
#ifndef _WIN32
    // No chosen game folder, so that start-up reads the registry (as it always does on Windows).
    const tarnel::test::ScopedEnvironment environment;
#endif
    // The guard puts the test's reader in place before Start, because start-up is when the
    // registry is read, and Restore takes it out again as soon as that is over.
    tarnel::test::SeamGuard reader(&registry::testing::SetReader, &WrongTypeRegistry);
    Start();
    reader.Restore();
    EXPECT_EQ(errors, QStringList{"Invalid data type for 'Path'"});
    EXPECT_EQ(Probe().OpenDialog1().InitialDir, "");
    EXPECT_EQ(Probe().OpenDialog2().InitialDir, "");
    // Bob's file is there, yet isn't listed once the reading has failed.
    // StartUpReadsTheRegistryOnce, whose reader returns no value instead of throwing, does get its
    // list.
    EXPECT_EQ(Form().Open1->menu(), nullptr) << "File > Open lists no file";
    dialogAnswer = std::nullopt;
    Form().Open1->trigger();
    EXPECT_EQ(dialogTitles.size(), 1u) << "File > Open keeps its dialog";
}

// Held outside the tests because CountedRegistry is a plain function and can't capture a local
// counter. The test sets it to zero before Start.
int registryReads = 0;

std::optional<std::string> CountedRegistry(const std::string&, const std::string&) {
    ++registryReads;
    return std::nullopt;
}

TEST_F(WindowShellTest, StartUpReadsTheRegistryOnce) {
    // On Linux each reading searches every Wine prefix's registry file.
    WriteCharacter("Bob_alpha.opt", SampleImage());
#ifndef _WIN32
    const tarnel::test::ScopedEnvironment environment;
#endif
    registryReads = 0;
    tarnel::test::SeamGuard reader(&registry::testing::SetReader, &CountedRegistry);
    Start();
    reader.Restore();
    EXPECT_EQ(registryReads, 1);
    ASSERT_NE(Form().Open1->menu(), nullptr) << "the game folder's file is listed";
}

TEST_F(WindowShellTest, TypingStopsAtEachFieldsLimit) {
    // An empty record leaves the fields empty, so their lengths at the end count typed characters
    // alone.
    WriteCharacter("Bob_alpha.opt", Bytes(TTarnels::kRecordSize, 0));
    Start();
    Open("Bob_alpha.opt");
    // 250 characters exceed each of the three limits, 6, 59 and 200, so each field has to cut the
    // typing short.
    const QString many(250, 'w');
    QTest::keyClicks(Form().Edit6, many);
    QTest::keyClicks(Form().Edit1, many);
    QTest::keyClicks(Form().Memo1, many);
    EXPECT_EQ(Form().Edit6->text().size(), 6);
    EXPECT_EQ(Form().Edit1->text().size(), 59);
    EXPECT_EQ(Form().Memo1->Text().size(), 200);
}

TEST_F(WindowShellTest, TheStatusBarShowsTheHintUnderTheMouse) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(Form().SpinEdit1);
    QApplication::processEvents();
    // No file is open yet, so SpinEdit1 is disabled, and its hint must show all the same.
    EXPECT_EQ(Form().StatusBar1->currentMessage(), "Macro Selector") << "disabled counts";

    Open("Bob_alpha.opt");
    // The pointer can rest only on widgets of the sheet in front, so the sheet is turned before
    // the pointer moves to its fields.
    Form().PageControl1->setCurrentIndex(2);
    QTest::mouseMove(Form().Edit8);
    QApplication::processEvents();
    // Edit8 has no hint, and passing over it must clear the previous one instead of leaving "Macro
    // Selector" standing.
    EXPECT_EQ(Form().StatusBar1->currentMessage(), "");
    QTest::mouseMove(Form().SpeedButton11);
    QApplication::processEvents();
    // SpeedButton11 is the tenth hotkey button and the page is still 1: (1 - 1) * 10 + 10 = 10.
    EXPECT_EQ(Form().StatusBar1->currentMessage(), "Hotkey #10");
}

// Keep Macro, Save, Export and Import each leave a word in the status bar, which stays until
// the next hint takes its place; a command that is cancelled or fails says nothing.
TEST_F(WindowShellTest, EachCommandSaysWhatItDidUntilTheNextHintShows) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Open("Bob_alpha.opt");
    // Pending events are handled before the text is read, so that a pointer move has had its
    // effect on the status bar by then.
    const auto status = [&] {
        QApplication::processEvents();
        return Form().StatusBar1->currentMessage();
    };
    const QString exchange = QString::fromStdString(game.File("m.tnm"));
    // The order of the cases matters: the first save brings the one backup box counted below, and
    // the import reads the file that the export before it wrote.
    const struct {
        const char* what;
        std::function<void()> command;
        QString said;
    } cases[] = {
        {"keep",
         [&] {
             Form().SpinEdit1->SetValue(5);
             Form().Edit6->setText("Heal");
             Form().KeepMacro->trigger();
         },
         "Macro 5 kept"},
        {"first save", [&] { Form().Save1->trigger(); }, "Saved Bob_alpha.opt"},
        {"later save", [&] { Form().Save1->trigger(); }, "Saved Bob_alpha.opt"},
        {"export",
         [&] {
             dialogAnswer = exchange;
             Form().AllMacros1->trigger();
         },
         "Exported 120 macros to " + QDir::toNativeSeparators(exchange)},
        {"import",
         [&] {
             dialogAnswer = exchange;
             Form().AllMacros2->trigger();
         },
         "Imported 120 macros from " + QDir::toNativeSeparators(exchange)},
    };
    // Hints alternate between two fields, so that each move shows a new one.
    controls::Edit* const hinted[] = {Form().Edit1, Form().Edit2};
    int moves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case moves twice, so it starts on Edit1 and ends on Edit2. The next case then
        // starts by leaving Edit2, and no move goes to the field the pointer is already on.
        controls::Edit* field = hinted[moves++ % 2];
        QTest::mouseMove(field);
        EXPECT_EQ(status(), field->statusTip());
        c.command();
        EXPECT_EQ(status(), c.said);
        EXPECT_EQ(status(), c.said) << "the word stays while the pointer rests";
        field = hinted[moves++ % 2];
        QTest::mouseMove(field);
        EXPECT_EQ(status(), field->statusTip()) << "the next hint replaces it";
    }
    EXPECT_EQ(information.size(), 1) << "the first save's backup box is still shown";
    // The selector counts from 1 and GetMacro from 0, so macro 5 is index 4. The label also came
    // through the export and the import that followed.
    EXPECT_EQ(Probe().Opts()->GetMacro(4).Label, "Heal");

    const QString before = status();
    dialogAnswer = std::nullopt;
    Form().AllMacros1->trigger();
    Form().AllMacros2->trigger();
    // There are 120 macros, so 121 is one past the last. Keeping it fails and adds the one error,
    // while the two cancelled dialogs add none.
    Form().SpinEdit1->SetText("121");
    Form().KeepMacro->trigger();
    EXPECT_EQ(errors.size(), 1) << "the keep failed";
    EXPECT_EQ(status(), before) << "cancelled and failed commands say nothing";
}

// A command's word in the status bar ("Saved ...", "Copied ... from ...") tells of the file it
// acted on: opening a file, that one again or another, or closing it, clears the word.
TEST_F(WindowShellTest, OpeningOrClosingAFileClearsWhatTheStatusBarSaid) {
    WriteCharacter("Alice_alpha.opt", SampleImage());
    WriteCharacter("Bob_alpha.opt", SampleImage());
    Start();
    const struct {
        const char* what;
        std::function<void()> then;
    } cases[] = {
        {"open another", [&] { Open("Alice_alpha.opt"); }},
        {"open the same again", [&] { Open("Bob_alpha.opt"); }},
        {"close", [&] { Form().Close1->trigger(); }},
    };
    // Each round opens Bob and saves him first, so that there is a word to clear. A fresh start is
    // needed because the previous case may have left Alice open or nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Bob_alpha.opt");
        Form().Save1->trigger();
        ASSERT_EQ(Form().StatusBar1->currentMessage(), "Saved Bob_alpha.opt");
        c.then();
        EXPECT_EQ(Form().StatusBar1->currentMessage(), "");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The window opens at its designed place where it fits there, and otherwise moves, at its
// size, onto the screen's available area.
TEST_F(WindowShellTest, TheWindowKeepsItsPlaceWhereItFitsAndElseMovesOnTheScreen) {
    TForm1& window = Start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // The check of the position means something only if the frame fits the screen at that place.
    // On a smaller screen the test stops here instead of blaming the window.
    ASSERT_TRUE(screen.contains(QRect(QPoint(184, 109), window.frameGeometry().size())))
        << "the designed place fits this screen";
    EXPECT_EQ(window.pos(), QPoint(184, 109));
    const QSize size = window.size();

    window.hide();
    // Puts the window's corner near the bottom right of the screen, so that the window hangs over
    // both edges and has to be moved when shown again.
    window.move(screen.right() - 200, screen.bottom() - 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    // Touching both edges exactly means it moved left and up by no more than the overhang.
    EXPECT_EQ(window.frameGeometry().bottomRight(), screen.bottomRight()) << "the least way";
    EXPECT_EQ(window.size(), size);
}

TEST_F(WindowShellTest, AnErrorInAHandlerIsShownAndTheWindowGoesOn) {
    WriteCharacter("Bob_alpha.opt", Bytes(TTarnels::kRecordSize, 0));
    Start();
    Open("Bob_alpha.opt");
    // 121 is past the last macro, so the keep throws inside the action's handler. The error must
    // end up in a message, and the window must go on taking commands.
    Form().SpinEdit1->SetText("121");
    Form().KeepMacro->trigger();
    EXPECT_EQ(errors, QStringList{"Index is out of range in SetMacro procedure"});
    Form().SpinEdit1->SetValue(2);
    Form().Edit6->setText("Fine");
    Form().KeepMacro->trigger();
    // Selector 2 is index 1. The successful keep leaves the error count at the one from before.
    EXPECT_EQ(Probe().Opts()->GetMacro(1).Label, "Fine");
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(WindowShellTest, AfterAnOpenTheMemoHasTheFocus) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    // Qt reports a focus widget for the application only while one of its windows is active, so a
    // window that was merely created would give null here.
    ASSERT_TRUE(ShowActive(window));
    Open("Bob_alpha.opt");
    EXPECT_EQ(QApplication::focusWidget(), Form().Memo1);
}

TEST_F(WindowShellTest, ExitClosesWithoutSavingOrAsking) {
    const Bytes image = SampleImage();
    const std::string path = WriteCharacter("Bob_alpha.opt", image);
    TForm1& window = Start();
    window.show();
    Open("Bob_alpha.opt");
    // Leaves an unsaved edit, so the unchanged file at the end proves that Exit dropped it instead
    // of there being nothing to save.
    QTest::keyClick(Form().Memo1, Qt::Key_Z);
    Form().Exit1->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Probe().Opts(), nullptr);
    EXPECT_TRUE(window.findChild<QMenu*>("OpenEntries")->actions().isEmpty());
    EXPECT_EQ(ReadBytes(path), image);
    EXPECT_TRUE(information.isEmpty());
}

// Chooses Help > About and closes the box from inside its modal loop; whether it was the
// active modal window then.
bool ChooseHelpAbout(Ui::TForm1& form) {
    bool shownModal = false;
    // Triggering About1 doesn't return until the box is closed, so the closing is queued
    // beforehand. The timer fires once the box's own loop handles events, and by the time the
    // trigger returns shownModal has been set.
    QTimer::singleShot(0, qApp, [&shownModal] {
        auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
        shownModal = box != nullptr && box->isVisible();
        if (box != nullptr) {
            box->accept();
        }
    });
    form.About1->trigger();
    return shownModal;
}

TEST_F(WindowShellTest, TheAboutBoxIsMadeOnceOnFirstHelpAboutAfterTheWindowsStartUp) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
#ifndef _WIN32
    // No chosen game folder, so that start-up reads the registry (as it always does on Windows).
    const tarnel::test::ScopedEnvironment environment;
#endif
    // A start-up error shows that the creation handler ran before the box was made.
    tarnel::test::SeamGuard reader(&registry::testing::SetReader, &WrongTypeRegistry);
    int made = 0;
    QStringList errorsWhenMade;
    TAboutBox* box = nullptr;
    // The function given to Start makes the box on demand. It counts its calls and copies the
    // errors present at that moment, so the test can tell both how often and how late it ran.
    Start([&] {
        ++made;
        errorsWhenMade = errors;
        auto madeBox =
            std::make_unique<TAboutBox>(nullptr, AboutBoxSeams{[] { return "1.0.0.0"; }, {}});
        // The window takes over the box through the returned pointer, so its address is noted
        // first, for comparison with what the window keeps.
        box = madeBox.get();
        return madeBox;
    });
    reader.Restore();
    // Start-up makes no box: none exists until it is asked for.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Probe().AboutBox(), nullptr);
    // Looks through the application's top-level widgets too, so that a box made early but not yet
    // known to the window would also be found.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TAboutBox*>(window), nullptr);
    }
    EXPECT_TRUE(ChooseHelpAbout(Form()));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(errorsWhenMade, QStringList{"Invalid data type for 'Path'"});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Probe().AboutBox(), box);
    // Closing only hides the box. The window still owns it, which is why the pointer can be used
    // here and the second Help > About can show the same one.
    EXPECT_FALSE(box->isVisible());
    // Shown again, it is the same box, not a new one.
    EXPECT_TRUE(ChooseHelpAbout(Form()));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Probe().AboutBox(), box);
    EXPECT_FALSE(box->isVisible());
}

// Start-up shows none of the popup menus, so none is made until a file opens; they are made
// once and kept from one file to the next.
TEST_F(WindowShellTest, ThePopupMenusAreMadeWhenTheFirstFileOpens) {
    WriteCharacter("Bob_alpha.opt", Bytes(TTarnels::kRecordSize, 0));
    TForm1& window = Start();
    // Finds the three menus by name among the window's direct children, and so counts those that
    // exist at that moment.
    const auto popups = [&window] {
        return window.findChildren<QMenu*>(QRegularExpression("^PopupMenu[123]$"),
                                           Qt::FindDirectChildrenOnly);
    };
    EXPECT_TRUE(popups().isEmpty());
    Open("Bob_alpha.opt");
    const QList<QMenu*> made = popups();
    ASSERT_EQ(made.size(), 3);
    // A zero skill names the skill menu's first row, which only the menu knows.
    EXPECT_EQ(Form().Edit18->text(), "-");
    Form().Close1->trigger();
    Open("Bob_alpha.opt");
    // Compares the pointers, not just the number: menus made anew for the second file would differ
    // even if there were again three.
    EXPECT_EQ(popups(), made);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(WindowShellTest, HelpAboutShowsTheBoxModallyEachTime) {
    TAboutBox* box = nullptr;
    Start([&box] {
        auto made =
            std::make_unique<TAboutBox>(nullptr, AboutBoxSeams{[] { return "1.0.0.0"; }, {}});
        box = made.get();
        return made;
    });
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        bool shownModal = false;
        // The box runs its own modal loop: closed from inside it.
        QTimer::singleShot(0, qApp, [&box, &shownModal] {
            // box is captured by reference because on the first turn it is still null when the
            // timer is set; the function given to Start fills it during the trigger below. A
            // failed ASSERT_NE leaves just this lambda, and shownModal then stays false.
            ASSERT_NE(box, nullptr);
            shownModal = box->isVisible() && QApplication::activeModalWidget() == box;
            box->accept();
        });
        Form().About1->trigger();
        EXPECT_TRUE(shownModal);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isVisible());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(WindowShellTest, WithoutAnAboutBoxHelpAboutDoesNothing) {
    // Started without a function that makes the box, so there is nothing to show. The trigger has
    // to return by itself, as no timer is set here to close a modal box.
    Start();
    EXPECT_EQ(Probe().AboutBox(), nullptr);
    Form().About1->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
