/*
 * Checks the file, information and question dialogs and the text helpers behind them. Most dialog
 * tests take one of two routes: they install a callback through a SeamGuard that answers in place
 * of the window, or they let the real Qt dialog open and drive it from a zero timer. The timer has
 * to be queued before the blocking call, whose modal loop then runs it; it copies out what it sees
 * and closes the dialog, and the checks follow once the call has returned. The test of Qt's shared
 * settings store removes and rewrites that store in the user scope, so it must not run beside
 * another user of it.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/Dialogs.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tarnel::controls {
namespace {

using tarnel::test::SeamGuard;

TEST(QtNameFiltersTest, TranslatesDescriptionBarPatternPairs) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // Bars split the text into descriptions and patterns in turn, and semicolons split the
    // patterns. "*.txt;;*.log;" yields two empty pieces, which are dropped, and the rest is joined
    // by blanks. A description without a pattern stands alone, and an empty filter gives an empty
    // list, not a list with one empty entry.
    const Case cases[] = {
        {"Tarnel Character Macro File|*.tnm", {"Tarnel Character Macro File (*.tnm)"}},
        {"Everquest Character Opt File|*_*.opt", {"Everquest Character Opt File (*_*.opt)"}},
        {"Macros|*.tnm|All files|*.*", {"Macros (*.tnm)", "All files (*.*)"}},
        {"Texts|*.txt;*.log", {"Texts (*.txt *.log)"}},
        {"Texts|*.txt;;*.log;", {"Texts (*.txt *.log)"}},
        {"No pattern", {"No pattern"}},
        {"Macros|*.tnm|Trailing", {"Macros (*.tnm)", "Trailing"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
    }
}

// The system's dialog lists each pair as Qt's dialog listed it there: the patterns after the
// description where they are plain extensions, else the description alone.
TEST(SystemFileTypesTest, ListsEachPairAsQtsDialogNamedItThere) {
    struct Case {
        const char* filter;
        std::vector<std::pair<QString, QString>> expected;  // name, patterns
    };
    // Two texts come out of each pair. The name gains the patterns in brackets if they are plain
    // extensions: "*.opt;*.bak" is appended, "*_*.opt" and "*" are not. The patterns stay joined
    // by semicolons without empty pieces, and a description with no pattern gets "*". A bar at the
    // very end adds no entry.
    const Case cases[] = {
        {"Tarnel Character Macro File|*.tnm", {{"Tarnel Character Macro File (*.tnm)", "*.tnm"}}},
        {"Everquest Character Opt File|*_*.opt", {{"Everquest Character Opt File", "*_*.opt"}}},
        {"Character Option File or Backup|*.opt;*.bak",
         {{"Character Option File or Backup (*.opt *.bak)", "*.opt;*.bak"}}},
        {"Macros|*.tnm|All files|*", {{"Macros (*.tnm)", "*.tnm"}, {"All files", "*"}}},
        {"Texts|*.txt;;*.log;", {{"Texts (*.txt *.log)", "*.txt;*.log"}}},
        {"No pattern", {{"No pattern", "*"}}},
        {"Macros|*.tnm|Trailing", {{"Macros (*.tnm)", "*.tnm"}, {"Trailing", "*"}}},
        {"Macros|*.tnm|", {{"Macros (*.tnm)", "*.tnm"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Names and patterns are copied into pairs, so one comparison covers the number of
        // entries, their order and both texts.
        std::vector<std::pair<QString, QString>> listed;
        for (const SystemFileType& type : SystemFileTypes(c.filter)) {
            listed.emplace_back(type.Name, type.Patterns);
        }
        EXPECT_EQ(listed, c.expected) << c.filter;
    }
}

// The settings of a save dialog that accepts a name not yet in use. InitialDir and FileName keep
// their defaults, and tests set them where they matter.
FileDialog ExportDialog() {
    return {.Title = "Save Macros to File",
            .Filter = "Tarnel Character Macro File|*.tnm",
            .DefaultExt = "tnm",
            .ForSave = true,
            .MustExist = false,
            .Resizable = true};
}

// The settings of an open dialog that demands an existing file and keeps its size. The store test
// below repeats this title, filter and suffix for Qt's own dialog, so a change here has to be made
// there too.
FileDialog ImportDialog(const QString& folder) {
    return {.Title = "Load Macros to File",
            .Filter = "Tarnel Character Macro File|*.tnm",
            .DefaultExt = "tnm",
            .InitialDir = folder,
            .ForSave = false,
            .MustExist = true,
            .Resizable = false};
}

TEST(FileDialogTest, TheAnswerSeesTheDialogAndItsChoiceBecomesTheFileName) {
    // Copies are kept, because Execute() changes the dialog's file name afterwards; seen[0] still
    // shows the name as it was when the answer was asked.
    std::vector<FileDialog> seen;
    // Captured by reference, so resetting it later turns the same installed callback from a choice
    // into a cancel.
    std::optional<QString> answer = QStringLiteral("/games/macros.tnm");
    SeamGuard scoped(&SetFileDialogAnswer, [&](const FileDialog& dialog) {
        seen.push_back(dialog);
        return answer;
    });
    FileDialog dialog = ExportDialog();
    dialog.FileName = "tarnel-macros.tnm";
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, "/games/macros.tnm");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Title, "Save Macros to File");
    EXPECT_EQ(seen[0].FileName, "tarnel-macros.tnm") << "the answer sees the suggested name";

    // Cancel keeps the name the dialog had.
    answer.reset();
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, "/games/macros.tnm");
    // The count rose from one to two: the cancelled run asked the callback as well, rather than
    // returning early.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(FileDialogTest, SetFileDialogAnswerHandsBackTheAnswerBefore) {
    int first = 0;
    const FileDialogAnswer previous = SetFileDialogAnswer([&](const FileDialog&) {
        ++first;
        return std::optional<QString>("a");
    });
    EXPECT_FALSE(previous) << "no answer is set outside a test's scope";
    // Setting an empty answer hands back the one set above and leaves none behind, so later tests
    // get the real dialog again.
    const FileDialogAnswer replaced = SetFileDialogAnswer({});
    ASSERT_TRUE(replaced);
    // Calling the returned function directly proves which one it is: just the lambda above raises
    // first from 0 to 1.
    replaced(ExportDialog());
    EXPECT_EQ(first, 1);
}

// Runs inspect on the file dialog once it is shown modally, then lets it finish; fails and
// closes it should the dialog not show up.
void WhenDialogShows(std::function<void(QFileDialog&)> inspect) {
    // The function is moved into the timer's callback because the parameter is gone by the time it
    // fires. Whatever inspect captures by reference must outlive the dialog's modal loop.
    QTimer::singleShot(0, [inspect = std::move(inspect)] {
        // The cast gives null when no modal widget is up and also when it is a dialog of another
        // kind, so both end in the same failure.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog is showing";
            return;
        }
        inspect(*dialog);
        // If inspect accepted the dialog, it is hidden by now and its result stands. Otherwise it
        // is rejected here, since the modal call would never return.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

TEST(FileDialogTest, TheShownDialogTakesEverySetting) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath("old.tnm");
    {
        // Opening for writing creates an empty file, and the block closes it. The file must really
        // exist, as the import dialog takes nothing else.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // A copy of the dialog's state, taken while it is open, so that the checks after Execute()
    // need no dialog to look at.
    struct Seen {
        QString title;
        QStringList filters;
        QFileDialog::AcceptMode acceptMode;
        QFileDialog::FileMode fileMode;
        QString suffix;
        bool confirmOverwrite;
        bool sizeGrip;
        bool resizable;  // a resize by the user takes
        QString folder;
        QString typed;
    };
    std::optional<Seen> seen;
    const auto record = [&](QFileDialog& dialog) {
        // "fileNameEdit" is the object name of the name field inside Qt's own dialog. If it isn't
        // found, typed stays empty and the check on the suggested name fails, with no null pointer
        // followed.
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        const QSize before = dialog.size();
        // A dialog whose minimum and maximum size are equal ignores this resize, which is how a
        // fixed size is told from one the user can change. The old size is put back, so that
        // recording leaves the dialog as it was.
        dialog.resize(before + QSize(120, 80));
        const bool resized = dialog.size() != before;
        dialog.resize(before);
        // The option is a negative one, so it is inverted to read as "asks before overwriting".
        // The folder is stored in canonical form because the temporary folder may be reached
        // through a symbolic link.
        seen = Seen{dialog.windowTitle(),
                    dialog.nameFilters(),
                    dialog.acceptMode(),
                    dialog.fileMode(),
                    dialog.defaultSuffix(),
                    !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                    dialog.isSizeGripEnabled(),
                    resized && dialog.minimumSize() != dialog.maximumSize(),
                    QDir(dialog.directory()).canonicalPath(),
                    name != nullptr ? name->text() : QString()};
    };

    FileDialog save = ExportDialog();
    save.InitialDir = folder.path();
    save.FileName = "tarnel-macros.tnm";
    WhenDialogShows(record);
    // The recorder neither accepts nor rejects, so WhenDialogShows() rejects the dialog after it.
    // Execute() then returns false and the suggested name survives.
    EXPECT_FALSE(save.Execute(nullptr)) << "rejected";
    EXPECT_EQ(save.FileName, "tarnel-macros.tnm");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->title, "Save Macros to File");
    EXPECT_EQ(seen->filters, QStringList{"Tarnel Character Macro File (*.tnm)"});
    EXPECT_EQ(seen->acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen->fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(seen->suffix, "tnm");
    EXPECT_FALSE(seen->confirmOverwrite) << "export merges into an existing file";
    EXPECT_TRUE(seen->sizeGrip);
    EXPECT_TRUE(seen->resizable);
    EXPECT_EQ(seen->folder, QDir(folder.path()).canonicalPath());
    EXPECT_EQ(seen->typed, "tarnel-macros.tnm");

    FileDialog open = ImportDialog(folder.path());
    // Emptied, so that the ASSERT below proves the second dialog was recorded and the checks don't
    // read the first one's values.
    seen.reset();
    WhenDialogShows([&](QFileDialog& dialog) {
        record(dialog);
        dialog.selectFile(existing);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");  // as the Open button does
    });
    EXPECT_TRUE(open.Execute(nullptr));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen->fileMode, QFileDialog::ExistingFile);
    EXPECT_TRUE(seen->confirmOverwrite);
    EXPECT_FALSE(seen->sizeGrip);
    EXPECT_FALSE(seen->resizable) << "the import dialog keeps its size";
    // Both sides are resolved to canonical paths, as the dialog may spell the same file
    // differently from the temporary folder.
    EXPECT_EQ(QFileInfo(open.FileName).canonicalFilePath(),
              QFileInfo(existing).canonicalFilePath());
}

// The store Qt's file dialog shares with every Qt program: the settings of "QtProject", in a
// file where the system keeps settings in files, on Windows in the registry.
const char kQtStore[] = "QtProject";

void RemoveQtStore() {
#ifdef Q_OS_WIN
    // Deletes the key with its subkeys. The result is not looked at, because having no store to
    // begin with is fine.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QtProject");
#else
    // The temporary QSettings serves just to name the file, wherever the platform puts it. As
    // above, a missing file is no error.
    QFile::remove(QSettings(QSettings::UserScope, kQtStore).fileName());
#endif
}

// The store as another program left it: its keys, and in a file its comments and blank lines.
void WriteAnotherProgramsStore() {
#ifdef Q_OS_WIN
    // QSettings writes its values out when it is destroyed at the end of the function, so they are
    // in the registry before the caller goes on.
    QSettings settings(QSettings::UserScope, kQtStore);
    settings.setValue("FileDialog/lastVisited", "file:///C:/elsewhere");
    settings.setValue("Another/count", 7);
#else
    QFile file(QSettings(QSettings::UserScope, kQtStore).fileName());
    // Opening a file doesn't create its folder, and a fresh user may have none yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Raw bytes, not QSettings, because QSettings writes no comment lines. The comment makes it
    // visible in the byte comparison whether a dialog rewrote the file.
    file.write(
        "; written by another program\n\n[Another]\ncount=7\n\n[FileDialog]\n"
        "lastVisited=file:///elsewhere\n");
#endif
}

// A key another program adds while the dialog is open, as a process of its own would.
void AddAnotherProgramsKey() {
#ifdef Q_OS_WIN
    // The temporary is destroyed at the end of this statement, which writes the key at once, while
    // the dialog is still open.
    QSettings(QSettings::UserScope, kQtStore).setValue("Meanwhile/key", "value");
#else
    QFile file(QSettings(QSettings::UserScope, kQtStore).fileName());
    // Append creates the file if there is none, which is how the case with no store at the start
    // gets one. It goes past any QSettings object in this process, as a foreign write would.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n[Meanwhile]\nkey=value\n");
#endif
}

// The store as it is: the file's bytes, or on Windows each key with its value; nothing where
// there is no store.
std::optional<QByteArray> QtStore() {
#ifdef Q_OS_WIN
    HKEY store = nullptr;
    // Opening the key tells a missing store from an empty one. Through QSettings both would show
    // up as a store without keys. The handle is closed straight away, as the values are read
    // through QSettings.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\QtProject", 0, KEY_READ, &store) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegCloseKey(store);
    const QSettings settings(QSettings::UserScope, kQtStore);
    QByteArray values;
    // One "key=value" line for each key. The full key is Another/count, so the line reads
    // "Another/count=7" and the later search for "count=7" finds it, just as it does in the file.
    for (const QString& key : settings.allKeys()) {
        values += (key + "=" + settings.value(key).toString() + "\n").toUtf8();
    }
    return values;
#else
    QFile file(QSettings(QSettings::UserScope, kQtStore).fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
#endif
}

// Qt's dialog keeps its recent folders in the store every Qt program shares. That store is
// Qt's: after each dialog it is exactly as Qt's own dialog, shown alone with the same
// settings, leaves it. The program puts back nothing of what was there and removes nothing,
// neither a store that the dialog made nor what another program wrote there meanwhile.
TEST(FileDialogTest, TheStoreQtSharesIsLeftAsQtsOwnDialogLeavesIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath("old.tnm");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Each case is run twice from the same start, once with Qt's dialog and once with the
    // program's, and the two resulting stores are compared.
    const struct {
        const char* what;
        bool storeBefore;
        bool anotherWritesMeanwhile;
        bool choose;
    } cases[] = {
        {"no store, cancelled", false, false, false},
        {"no store, a file chosen", false, false, true},
        {"no store, another program makes it meanwhile", false, true, false},
        {"another program's store, cancelled", true, false, false},
        {"another program's store, a file chosen", true, false, true},
        {"another program's store, which it writes meanwhile", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The foreign key is written first and the file accepted after it, so whatever the dialog
        // saves on closing meets a store that has changed since it opened. Without choose the
        // dialog is left open, and WhenDialogShows() rejects it.
        const auto work = [&](QFileDialog& dialog) {
            if (c.anotherWritesMeanwhile) {
                AddAnotherProgramsKey();
            }
            if (c.choose) {
                dialog.selectFile(existing);
                QMetaObject::invokeMethod(&dialog, "accept");
            }
        };
        // Both runs have to begin with the same store; otherwise what the first dialog left behind
        // would show up in the second one's result.
        const auto freshStore = [&] {
            RemoveQtStore();
            if (c.storeBefore) {
                WriteAnotherProgramsStore();
            }
        };

        freshStore();
        {
            // The reference run. Its block destroys the dialog before the store is read, so
            // anything it saves on destruction is counted too.
            QFileDialog qts(nullptr, "Load Macros to File", folder.path());
            qts.setNameFilters(QtNameFilters("Tarnel Character Macro File|*.tnm"));
            qts.setFileMode(QFileDialog::ExistingFile);
            qts.setDefaultSuffix("tnm");
            WhenDialogShows(work);
            qts.exec();
        }
        const std::optional<QByteArray> byQt = QtStore();
        ASSERT_TRUE(byQt) << "Qt's own dialog keeps its state there";

        freshStore();
        FileDialog open = ImportDialog(folder.path());
        open.Resizable = true;  // as Qt's own above: a size held would be kept in the store
        WhenDialogShows(work);
        EXPECT_EQ(open.Execute(nullptr), c.choose);
        const std::optional<QByteArray> byProgram = QtStore();
        // Reported without ASSERT, which would end the test: the remaining cases still run, and
        // the null optional is not dereferenced below.
        if (!byProgram) {
            ADD_FAILURE() << "the store is gone: it is left where Qt's dialog made or kept it";
            continue;
        }
        EXPECT_EQ(byProgram->toStdString(), byQt->toStdString());
        if (c.storeBefore) {
            EXPECT_TRUE(byProgram->contains("count=7")) << "another program's key stays";
        }
        if (c.anotherWritesMeanwhile) {
            EXPECT_TRUE(byProgram->contains("key=value")) << "a key written meanwhile stays";
        }
    }
    // Later tests start without a store, whichever case ran last.
    RemoveQtStore();
}

// Whether a dialog is answered by a test or shown, the window that opened it is active again
// afterwards, with the keyboard focus where it was, as a system's dialog may leave neither.
TEST(FileDialogTest, TheOpenersWindowIsActiveAgainWithItsFocusAfterwards) {
    // Two fields are needed to tell the opener from the focus: Execute() gets first, while the
    // keyboard is in second. Focus has to return to second, so giving it to the opener would not
    // do.
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    second->move(0, 30);
    window.show();
    window.activateWindow();
    // The window system grants activation some time after the request, so the test waits for it
    // before it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);

    // The dialog takes the activation and the keyboard with it, as a system's dialog does.
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    // The ASSERT inside leaves just this lambda. The callback still returns its answer, so
    // Execute() comes to an end even if the other window never became active.
    const auto takeAway = [&] {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        elsewhere->setFocus();
    };
    const struct {
        const char* what;
        std::optional<QString> answer;
    } cases[] = {{"saved", QStringLiteral("macros.tnm")}, {"cancelled", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        second->setFocus();
        // The theft happens inside the answer, that is, in the middle of Execute(), at the moment
        // a real dialog would hold the activation.
        SeamGuard scoped(&SetFileDialogAnswer, [&](const FileDialog&) {
            takeAway();
            return c.answer;
        });
        FileDialog dialog = ExportDialog();
        EXPECT_EQ(dialog.Execute(first), c.answer.has_value());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_EQ(QApplication::focusWidget(), second);
        // Hidden again, so that the next round has to show and activate it anew.
        other.hide();
    }
}

// Where Qt may break a message's line: at the blanks of its words, and in a path only after a
// separator.
TEST(MessageLinesTest, APathBreaksOnlyAfterItsSeparators) {
    // Three invisible marks steer the line breaking: U+200B allows a break where it stands, U+2060
    // forbids one, and U+00A0 is a blank at which no line breaks.
    const QChar breakHere(0x200B);
    const QChar noBreak(0x2060);
    const QChar blank(0x00A0);
    // A separator is tied to the text before it and freed after it, so "C:\Games" may break behind
    // the backslash but not in front of it. The first slash of the Linux path follows a blank and
    // needs no tie. Blanks inside quotes become unbreakable, those outside stay. A separator right
    // before the closing quote gets no break, or the quote would start a line by itself.
    const struct {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"a quoted path", R"(of "C:\Games\Bob.opt" as)",
         QString(R"(of "C:)") + noBreak + "\\" + breakHere + "Games" + noBreak + "\\" + breakHere +
             R"(Bob.opt" as)"},
        {"a blank in a quoted path", R"("C:\Program Files\x")",
         QString(R"("C:)") + noBreak + "\\" + breakHere + "Program" + blank + "Files" + noBreak +
             "\\" + breakHere + R"(x")"},
        {"an unquoted Linux path", "of /home/bob/x.opt: denied",
         QString("of /") + breakHere + "home" + noBreak + "/" + breakHere + "bob" + noBreak + "/" +
             breakHere + "x.opt: denied"},
        {"a separator before the closing quote", R"("C:\")", QString(R"("C:)") + noBreak + R"(\")"},
        {"no path", "Saved 120 macros", "Saved 120 macros"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageLines(c.text), c.shown) << c.what;
    }
}

// The box as shown: laid out in its label's width, no line of a long path breaks but after a
// separator; and on Windows, where Qt's box copies its text, Ctrl+C copies it as written, with
// none of the marks.
TEST(InformationTest, TheBoxBreaksAPathAtItsSeparatorsAndCopiesItAsWritten) {
    const QString path =
        R"(C:\Program Files\A Folder With A Long Name\Another Folder\Characters\Bob_alpha.opt)";
    // The long path stands in the text twice, each time in quotes, so the loop below has to follow
    // the quotes opening and closing.
    const QString text = "Saved Backup copy of \"" + path + "\" as \"" + path + "\"";
    QStringList lines;
    QString copied;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box is showing";
            return;
        }
        // The object name QMessageBox gives its text label. If it isn't found, lines stays empty
        // and the check on the number of lines fails.
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        if (label != nullptr) {
            // QLabel doesn't tell where it breaks its lines, so the text is laid out again with
            // the label's font, width and word wrapping.
            QTextLayout layout(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // A line's length is known only after its width has been set, so this has to come
                // before its text is cut out.
                line.setLineWidth(label->contentsRect().width());
                lines << label->text().mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
        }
#ifdef Q_OS_WIN
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
#endif
        // Closes the box, which lets the blocking ShowInformation() return.
        box->button(QMessageBox::Ok)->click();
    });
    ShowInformation(nullptr, "Backup", text);
    ASSERT_GT(lines.size(), 1) << "the text is long enough to break";
    // Kept across lines, as a quoted path may run over several of them. After each line it tells
    // whether the break falls inside a path.
    bool quoted = false;
    // The last line is left out, because it ends with the text and not at a break.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        for (const QChar c : lines[i]) {
            quoted = c == u'"' ? !quoted : quoted;
        }
        QString end = lines[i];
        // The break mark stays at the end of the line it breaks. With marks and blanks taken off,
        // a line ending in "Games\" and U+200B is judged by its backslash.
        while (!end.isEmpty() && (end.back() == QChar(0x200B) || end.back() == u' ')) {
            end.chop(1);
        }
        if (quoted) {
            EXPECT_TRUE(end.endsWith(u'\\'))
                << "line " << i << " ends in a path at " << end.right(12).toStdString();
        }
    }
#ifdef Q_OS_WIN
    EXPECT_TRUE(copied.contains(text)) << copied.toStdString();
    for (const QChar mark : {QChar(0x200B), QChar(0x2060), QChar(0x00A0)}) {
        EXPECT_FALSE(copied.contains(mark));
    }
#endif
}

TEST(InformationTest, TheSinkGetsCaptionAndTextInsteadOfTheBox) {
    QStringList shown;
    {
        // With a sink set no box opens, so the call returns without a timer to close anything. Had
        // one opened, the test would hang here.
        SeamGuard sink(&SetInformationSink, [&](const QString& caption, const QString& text) {
            shown << caption + "|" + text;
        });
        ShowInformation(nullptr, "Backup", "Saved Backup copy");
    }
    EXPECT_EQ(shown, QStringList{"Backup|Saved Backup copy"});
}

TEST(InformationTest, WithoutASinkAModalInformationBoxWithOkShows) {
    QString caption;
    QString text;
    // Starts at a value other than the expected one, so a box that never showed can't pass the
    // check on the icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box is showing";
            return;
        }
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    ShowInformation(nullptr, "Backup", "Saved Backup copy");
    EXPECT_EQ(caption, "Backup");
    // A text without a path reaches the box with no marks added, so it compares equal as written.
    EXPECT_EQ(text, "Saved Backup copy");
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(QuestionTest, TheAnswerGetsCaptionTextAndDetailsInsteadOfTheBox) {
    QStringList asked;
    // Captured by reference, so the one callback says No to the first question and Yes to the
    // second.
    bool yes = false;
    {
        SeamGuard answer(&SetQuestionAnswer,
                         [&](const QString& caption, const QString& text, const QString& details) {
                             asked << caption + "|" + text + "|" + details;
                             return yes;
                         });
        EXPECT_FALSE(AskYesNo(nullptr, "Tarnel", "Save?", "Line 1\nLine 2"));
        yes = true;
        EXPECT_TRUE(AskYesNo(nullptr, "Tarnel", "Save?"));
    }
    // The second question passed no details, and the callback gets them as an empty string, hence
    // the bar at the end.
    EXPECT_EQ(asked, (QStringList{"Tarnel|Save?|Line 1\nLine 2", "Tarnel|Save?|"}));
}

// Without an answer the box shows: Yes and No, No the default, so Enter and Escape both say
// No; the details below the question on request.
TEST(QuestionTest, WithoutAnAnswerAYesNoBoxShowsTheQuestionAndItsDetails) {
    // Each case says how the box is answered and what AskYesNo() must then return. The empty
    // details of the Enter case also cover a box that has none.
    const struct {
        const char* what;
        QString details;
        std::function<void(QMessageBox&)> answer;
        bool yes;
    } cases[] = {
        {"Yes clicked", "Line 1\nLine 2",
         [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, true},
        {"Enter", "", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Escape", "Line 1", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString caption;
        QString text;
        QString details;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // These two pointers are compared with each other after the box has closed and never
        // followed, so it doesn't matter whether the buttons still exist then.
        QAbstractButton* defaultButton = nullptr;
        QAbstractButton* no = nullptr;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no message box is showing";
                return;
            }
            caption = box->windowTitle();
            text = box->text();
            details = box->detailedText();
            icon = box->icon();
            buttons = box->standardButtons();
            defaultButton = box->defaultButton();
            no = box->button(QMessageBox::No);
            // Comes last, since answering closes the box and everything to be checked has to be
            // copied out first.
            c.answer(*box);
        });
        EXPECT_EQ(AskYesNo(nullptr, "Tarnel", "Save your changes?", c.details), c.yes);
        EXPECT_EQ(caption, "Tarnel");
        EXPECT_EQ(text, "Save your changes?");
        EXPECT_EQ(details, c.details);
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(defaultButton, no);
    }
}

}  // namespace
}  // namespace tarnel::controls
