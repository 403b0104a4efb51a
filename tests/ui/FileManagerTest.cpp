// A character file handed to the window from outside: a path given at start, and files dropped
// on the window from a file manager.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "WindowFixture.h"
#include "ui/Codec.h"

namespace tarnel::ui::test {
namespace {

namespace record = tarnel::test::record;

using tarnel::test::ReadBytes;
using tarnel::test::TempDir;
using tarnel::test::WriteBytes;

using OpenGivenFileTest = WindowTest;
using FileDropTest = WindowTest;

// A name beyond ASCII as the system's bytes: UTF-8 on Windows, where the core's paths are, and
// on Linux a byte that is no UTF-8 at all, as file systems there keep it.
#ifdef _WIN32
const std::string kBobUmlaut =
    "B\xc3\xb6"
    "b_alpha.opt";
std::filesystem::path FsPath(const std::string& bytes) {
    return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}
#else
const std::string kBobUmlaut =
    "B\xf6"
    "b_alpha.opt";
std::filesystem::path FsPath(const std::string& bytes) {
    return bytes;
}
#endif

#ifdef _WIN32
const std::string kDevice = "NUL";
#else
const std::string kDevice = "/dev/zero";
#endif

Bytes ReadFsBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFsBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Inspection texts that tell the files apart.
Bytes ImageSaying(const std::string& inspection) {
    Bytes image = SampleImage();
    std::copy(inspection.begin(), inspection.end(), image.begin() + record::kInspection.offset);
    image[record::kInspection.offset + inspection.size()] = 0;
    return image;
}

TEST_F(OpenGivenFileTest, OpensAsFileOpenDoesAndShowsWhyNot) {
    WriteServerNames("[EQServerNames]\r\nalpha=Alpha Prime\r\n");
    WriteCharacter("Bob_alpha.opt", ImageSaying("listed"));
    TempDir elsewhere;
    WriteBytes(elsewhere.File("Ann_beta.bak"), ImageSaying("backup"));
    WriteFsBytes(FsPath(elsewhere.File(kBobUmlaut)), ImageSaying("umlaut"));
    WriteBytes(elsewhere.File("Short_alpha.opt"), Bytes(100, 1));
    std::filesystem::create_directory(elsewhere.File("Dir_alpha.opt"));

    const struct {
        const char* what;
        std::string path;  // as given on the command line
        QString title;     // empty: no file opens
        QString memo;
        QString error;
        QString reason;      // shown below the error
        std::string backup;  // the first save's backup, where one is looked for
    } cases[] = {
        {"listed, relative", "Bob_alpha.opt", "Tarnel - Bob  (Alpha Prime)", "listed", "", "",
         game.File("Bob_alpha.bak")},
        {"backup elsewhere", elsewhere.File("Ann_beta.bak"), "Tarnel - Ann  (Server:  beta)",
         "backup", "", "", ""},
        {"beyond ASCII", elsewhere.File(kBobUmlaut),
         QString("Tarnel - B") + QChar(0xF6) + "b  (Alpha Prime)", "umlaut", "", "",
         elsewhere.File(kBobUmlaut.substr(0, kBobUmlaut.size() - 3) + "bak")},
        {"missing", elsewhere.File("Gone_alpha.opt"), "", "", "File not found", "", ""},
        {"short", elsewhere.File("Short_alpha.opt"), "", "", "Read beyond end of file", "", ""},
        {"folder", elsewhere.File("Dir_alpha.opt"), "", "", "File access denied",
         "Not a regular file", ""},
        // Read, it would give a record of zeros: a character of no name that Save can't write.
        {"device", kDevice, "", "", "File access denied", "Not a regular file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        errorReasons.clear();
        information.clear();
        TForm1& window = Start();
        window.OpenFile(c.path);
        if (c.title.isEmpty()) {
            EXPECT_EQ(errors, QStringList{c.error});
            EXPECT_EQ(errorReasons, QStringList{c.reason});
            EXPECT_EQ(Probe().Opts(), nullptr);
            EXPECT_EQ(window.windowTitle(), "Tarnel");
            EXPECT_FALSE(Form().Memo1->isEnabled());
            // The window goes on as after any failed open.
            Open("Bob  (Alpha Prime)");
            EXPECT_NE(Probe().Opts(), nullptr);
            continue;
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        ASSERT_NE(Probe().Opts(), nullptr);
        EXPECT_EQ(window.windowTitle(), c.title);
        EXPECT_EQ(Form().Memo1->Text(), c.memo);
        EXPECT_TRUE(Form().Memo1->isEnabled());
        EXPECT_TRUE(Form().Save1->isEnabled());
        EXPECT_NE(Probe().MacroItem(239), nullptr) << "the macro menus are built";
        if (!c.backup.empty()) {
            const Bytes before = ReadFsBytes(FsPath(c.path));
            Form().Memo1->SetText("saved");
            Form().Save1->trigger();
            EXPECT_EQ(ReadFsBytes(FsPath(c.backup)), before);
            ASSERT_EQ(information.size(), 1);
            EXPECT_TRUE(information[0].startsWith("Backup|Saved Backup copy of \"" +
                                                  FromFullPath(c.path) + "\" as \""))
                << information[0].toStdString();
        }
    }
}

// Drags a file manager's files onto target and lets go, as Qt delivers a drop: the drop only
// where the drag was taken. Returns whether the drop was taken; the window acts on it after.
bool Drop(QWidget* target, const QList<QUrl>& files) {
    QMimeData data;
    data.setUrls(files);
    QStringList names;
    for (const QUrl& file : files) {
        names << file.toString();
    }
    data.setText(names.join('\n'));  // file managers give the names as text too
    const QPoint at = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    bool taken = false;
    if (enter.isAccepted()) {
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        taken = drop.isAccepted();
    }
    QApplication::processEvents();
    return taken;
}

QUrl FileUrl(const std::string& path) {
#ifdef _WIN32
    return QUrl::fromLocalFile(QString::fromStdString(path));
#else
    // As a file manager writes the name: its bytes, percent-encoded.
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
#endif
}

#ifndef _WIN32
// What is no regular file is refused as Copy from Character refuses it, whichever way it comes
// to be opened; a drop takes only names of character files, which a link or a pipe may have.
TEST_F(OpenGivenFileTest, NoRegularFileOpensFromTheCommandLineADropOrTheDialog) {
    TempDir elsewhere;
    const std::string device = elsewhere.File("Zero_beta.opt");
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string pipe = elsewhere.File("Pipe_beta.opt");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = elsewhere.File("Dir_beta.opt");
    std::filesystem::create_directory(folder);

    for (const std::string& path : {device, pipe, folder}) {
        for (const char* way : {"command line", "drop", "dialog"}) {
            SCOPED_TRACE(path + ", " + way);
            errors.clear();
            errorReasons.clear();
            TForm1& window = Start();
            if (std::string(way) == "command line") {
                window.OpenFile(path);
            } else if (std::string(way) == "drop") {
                EXPECT_TRUE(Drop(Form().Memo1->viewport(), {FileUrl(path)}));
            } else {
                dialogAnswer = QString::fromStdString(path);
                Form().Open1->trigger();
            }
            // The dialog passes over a folder as it does a file that is gone.
            const bool opened = !(path == folder && std::string(way) == "dialog");
            EXPECT_EQ(errors, opened ? QStringList{"File access denied"} : QStringList());
            EXPECT_EQ(errorReasons, opened ? QStringList{"Not a regular file"} : QStringList());
            EXPECT_EQ(Probe().Opts(), nullptr);
            EXPECT_EQ(window.windowTitle(), "Tarnel");
            EXPECT_FALSE(Form().Save1->isEnabled());
        }
    }
}
#endif

#ifndef _WIN32
// A file URL of another host, as a file manager over a remote display sends it.
QUrl OnHost(const char* host, const std::string& path) {
    QUrl url = FileUrl(path);
    url.setHost(QString::fromLatin1(host));
    return url;
}
#endif

TEST_F(FileDropTest, ACharacterOpensAMacroFileImportsAndAnythingElseIsRefused) {
    WriteCharacter("Bob_alpha.opt", ImageSaying("listed"));
    TempDir elsewhere;
    WriteBytes(elsewhere.File("Ann_beta.OPT"), ImageSaying("dropped"));
    WriteBytes(elsewhere.File("Ann_beta.bak"), ImageSaying("its backup"));
    WriteFsBytes(FsPath(elsewhere.File(kBobUmlaut)), ImageSaying("umlaut"));
    tarnel::test::WriteText(elsewhere.File("heal.tnm"),
                            "[Macro0]\r\nLabel=Heal\r\nLine0=/cast 1\r\n");
    tarnel::test::WriteText(elsewhere.File("notes.txt"), "notes");
    WriteBytes(elsewhere.File("Short_beta.opt"), Bytes(5, 0));

    const QUrl tnm = FileUrl(elsewhere.File("heal.tnm"));
    const struct {
        const char* what;
        bool characterOpen;  // Bob_alpha.opt, with an unkept macro label typed
        QList<QUrl> files;
        bool taken;
        QString title;  // afterwards
        QString memo;
        const char* label;  // macro 1's label field, where it tells
        QString status;
        QString error;
    } cases[] = {
        {"a character",
         true,
         {FileUrl(elsewhere.File("Ann_beta.OPT"))},
         true,
         "Tarnel - Ann ",
         "dropped",
         nullptr,
         "",
         ""},
        {"a backup, nothing open",
         false,
         {FileUrl(elsewhere.File("Ann_beta.bak"))},
         true,
         "Tarnel - Ann ",
         "its backup",
         nullptr,
         "",
         ""},
        {"beyond ASCII",
         false,
         {FileUrl(elsewhere.File(kBobUmlaut))},
         true,
         QString("Tarnel - B") + QChar(0xF6) + "b ",
         "umlaut",
         nullptr,
         "",
         ""},
        {"a short character",
         true,
         {FileUrl(elsewhere.File("Short_beta.opt"))},
         true,
         "Tarnel",
         "",
         "",
         "",
         "Read beyond end of file"},
        {"macros",
         true,
         {tnm},
         true,
         "Tarnel - Bob ",
         "listed",
         "Heal",
         "Imported 1 macro from " + FromFullPath(elsewhere.File("heal.tnm")) +
             "; the 119 it does not hold are now empty",
         ""},
        {"macros, nothing open",
         false,
         {tnm},
         false,
         "Tarnel",
         "",
         "",
         "Open a character first to import macros into it",
         ""},
        {"another file",
         true,
         {FileUrl(elsewhere.File("notes.txt"))},
         false,
         "Tarnel - Bob ",
         "listed",
         "Typed",
         "Not a character or macro file: notes.txt",
         ""},
        {"two files",
         true,
         {tnm, FileUrl(elsewhere.File("Ann_beta.OPT"))},
         false,
         "Tarnel - Bob ",
         "listed",
         "Typed",
         "Drop one file at a time",
         ""},
#ifndef _WIN32
        // The path names a file here too, which is not the one dropped. (On Windows the host
        // names a share.)
        {"a character of another computer",
         true,
         {OnHost("otherhost", elsewhere.File("Ann_beta.OPT"))},
         false,
         "Tarnel - Bob ",
         "listed",
         "Typed",
         "Not a file on this computer: file://otherhost" +
             QString::fromStdString(elsewhere.File("Ann_beta.OPT")),
         ""},
        {"macros of another computer",
         true,
         {OnHost("otherhost", elsewhere.File("heal.tnm"))},
         false,
         "Tarnel - Bob ",
         "listed",
         "Typed",
         "Not a file on this computer: file://otherhost" +
             QString::fromStdString(elsewhere.File("heal.tnm")),
         ""},
        {"a character of localhost",
         false,
         {OnHost("localhost", elsewhere.File("Ann_beta.OPT"))},
         true,
         "Tarnel - Ann ",
         "dropped",
         nullptr,
         "",
         ""},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        TForm1& window = Start();
        if (c.characterOpen) {
            Open("Bob_alpha.opt");
            Form().Edit6->setText("Typed");
        }
        // Over the memo, which takes dropped text as its own while a character is open.
        EXPECT_EQ(Drop(Form().Memo1->viewport(), c.files), c.taken);
        EXPECT_EQ(window.windowTitle(), c.title);
        EXPECT_EQ(Form().Memo1->Text(), c.memo);
        if (c.label != nullptr) {
            EXPECT_EQ(Form().Edit6->text(), c.label);
        }
        EXPECT_EQ(Form().StatusBar1->currentMessage(), c.status);
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_TRUE(questions.isEmpty()) << "unkept edits go without a question";
    }
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.opt")), ImageSaying("listed")) << "nothing is saved";
}

// Over any control of the window that takes drops, a file manager's file is the window's to take
// or refuse, and no field takes its name as text; text dropped on the memo stays its own.
TEST_F(FileDropTest, AFileOverAnyControlIsTheWindowsAndTextOverTheMemoIsTheMemos) {
    WriteCharacter("Bob_alpha.opt", ImageSaying("listed"));
    TempDir elsewhere;
    tarnel::test::WriteText(elsewhere.File("notes.txt"), "notes");
    WriteBytes(elsewhere.File("Ann_beta.opt"), ImageSaying("dropped"));
    TForm1& window = Start();
    Open("Bob_alpha.opt");
    std::vector<QWidget*> takers;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->acceptDrops()) {
            takers.push_back(widget);
        }
    }
    ASSERT_FALSE(takers.empty()) << "the memo takes dropped text";
    for (QWidget* widget : takers) {
        SCOPED_TRACE(widget->metaObject()->className() +
                     (" " + widget->objectName().toStdString()));
        Form().StatusBar1->clearMessage();
        EXPECT_FALSE(Drop(widget, {FileUrl(elsewhere.File("notes.txt"))}));
        EXPECT_EQ(Form().StatusBar1->currentMessage(), "Not a character or macro file: notes.txt");
        EXPECT_EQ(Form().Memo1->Text(), "listed");
    }

    QMimeData text;
    text.setText("hello");
    const QPoint at = Form().Memo1->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form().Memo1->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form().Memo1->viewport(), &drop);
    EXPECT_TRUE(Form().Memo1->Text().contains("hello")) << Form().Memo1->Text().toStdString();

    // Over a field that takes no drop, such as a macro's label.
    EXPECT_TRUE(Drop(Form().Edit6, {FileUrl(elsewhere.File("Ann_beta.opt"))}));
    EXPECT_EQ(window.windowTitle(), "Tarnel - Ann ");
    EXPECT_EQ(Form().Memo1->Text(), "dropped");
}

}  // namespace
}  // namespace tarnel::ui::test
