// Writes pictures of the main window with a character open on its HotKeys page, of the About
// box, of the File > Copy from Character dialog as it first shows, of Edit > Organize Macros
// and of File > History, for the README:
//   tarnel-screenshot [--dark] [--screen] [--looks <folder>] [--organize <organize.png>]
//                     [--history <history.png>] <window.png> [<about.png> [<copy.png>]]
// Run it in a game folder (tools/run's demo folder will do); it opens the first listed file.
// QT_SCALE_FACTOR chooses the scale the pictures are taken at. --dark takes them in Fusion with
// a dark palette, as a dark desktop theme sets one; --screen takes the whole screen with the
// window (or the box) on it, frame and all, as the window manager shows it. --looks also writes,
// into the folder, the screen as it shows the File menu with its Open submenu (menu.png), a
// slot's tooltip (tooltip.png), the Copy dialog with the keyboard on a check box
// (copy-unfocused.png) and the message of a first save's backup (backup.png, which saves the
// open character). --history first keeps three versions of the open character, as three
// saves an hour apart would have kept them, among the versions of the user's data folder: run
// it with XDG_DATA_HOME pointing at a folder of its own.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

#include "controls/Modal.h"
#include "discovery/Discovery.h"
#include "model/History.h"
#include "model/Tarnels.h"
#include "ui/AboutUnit.h"
#include "ui/KeptVersions.h"
#include "ui/Unit1.h"

namespace {

bool screenWide = false;

// Lets the window system map, frame and place the windows shown.
void Settle() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < (screenWide ? 1500 : 0)) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    QApplication::processEvents();
}

bool Save(QWidget& widget, const char* path) {
    Settle();
    const QPixmap picture = screenWide ? widget.screen()->grabWindow(0) : widget.grab();
    if (!picture.save(QString::fromLocal8Bit(path))) {
        std::cerr << "tarnel-screenshot: cannot write " << path << "\n";
        return false;
    }
    return true;
}

// Pictures the dialog that command makes, where it would wait for the player.
bool SaveDialogOf(QWidget& window, const char* command, const char* path) {
    std::optional<bool> saved;  // whether the picture was written, once the dialog ran
    tarnel::controls::SetModalRunner([&saved, path](QDialog& box) {
        box.show();
        saved = Save(box, path);
        return static_cast<int>(QDialog::Rejected);
    });
    if (auto* action = window.findChild<QAction*>(command)) {
        action->trigger();
    }
    tarnel::controls::SetModalRunner({});
    if (!saved.has_value()) {
        std::cerr << "tarnel-screenshot: no dialog from " << command << "\n";
    }
    return saved.value_or(false);
}

// Keeps three versions of the first listed character, each with fewer of the edits since,
// the oldest three hours ago, and puts the file back as it was.
bool KeepDemoVersions() {
    const auto files = tarnel::discovery::ListOptFiles(tarnel::discovery::GameFolder(),
                                                       tarnel::discovery::ProgramFolder());
    if (files.empty()) {
        return false;
    }
    const std::string path = files.front().Path;
    std::ifstream in(path, std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(in), {}};
    in.close();
    const auto now = std::chrono::system_clock::now();
    bool kept = true;
    for (int age = 3; age >= 1; --age) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(original.data(), static_cast<std::streamsize>(original.size()));
        tarnel::TTarnels edited(path);
        for (int i = 0; i < age * 2 - 1; ++i) {
            tarnel::TMacro macro = edited.GetMacro(i);
            macro.Label = "Old" + std::to_string(i + 1);
            edited.SetMacro(i, macro);
        }
        for (int slot = 0; slot < age - 1; ++slot) {
            edited.SetHotKey(slot, 0);
        }
        if (age == 3) {
            edited.SetInspection("Looking for a group");
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(edited.Data().data()),
                   static_cast<std::streamsize>(edited.Data().size()));
        const tarnel::TTarnels opened(path);
        kept = tarnel::KeepVersion(tarnel::ui::HistoryFolder(), opened, tarnel::kKeptVersions,
                                   now - std::chrono::hours(age))
                       .Status == tarnel::KeepStatus::Kept &&
               kept;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(original.data(), static_cast<std::streamsize>(original.size()));
    return kept;
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor text(235, 235, 235);
    const QColor disabled(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(35, 35, 35));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, disabled);
    }
    return dark;
}

// The part of the screen that holds the windows shown, which a grab of one window would leave
// out (menus and tooltips are windows of their own).
bool SaveScreen(QWidget& over, const QRect& area, const QString& path) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QRect inScreen = area.translated(-over.screen()->geometry().topLeft());
    // Under Wine the screen reads back black: with TARNEL_SCREENSHOT_HELPER set, a helper outside
    // takes the picture from the X display. The tool leaves <path>.wanted, holding the area in
    // device pixels as "width height left top", and waits until the helper removes it.
    if (qEnvironmentVariableIsSet("TARNEL_SCREENSHOT_HELPER")) {
        const qreal scale = over.devicePixelRatioF();
        QFile wanted(path + ".wanted");
        if (!wanted.open(QIODevice::WriteOnly)) {
            return false;
        }
        wanted.write(QString("%1 %2 %3 %4\n")
                         .arg(qRound(inScreen.width() * scale))
                         .arg(qRound(inScreen.height() * scale))
                         .arg(qRound(inScreen.left() * scale))
                         .arg(qRound(inScreen.top() * scale))
                         .toLatin1());
        wanted.close();
        QElapsedTimer helped;
        helped.start();
        while (QFile::exists(wanted.fileName()) && helped.elapsed() < 30000) {
            QApplication::processEvents();
            QThread::msleep(50);
        }
        return !QFile::exists(wanted.fileName());
    }
    const QPixmap screen = over.screen()->grabWindow(0);
    const qreal ratio = screen.devicePixelRatio();
    const QRect pixels(inScreen.topLeft() * ratio, inScreen.size() * ratio);
    if (!screen.copy(pixels).save(path)) {
        std::cerr << "tarnel-screenshot: cannot write " << path.toStdString() << "\n";
        return false;
    }
    return true;
}

QRect Around(const QWidget& window) {
    return window.frameGeometry().adjusted(-8, -8, 8, 8);
}

// The pictures of --looks, into folder.
bool SaveLooks(tarnel::ui::TForm1& form1, const QDir& folder) {
    bool saved = true;
    auto* bar = form1.menuBar();
    auto* file = form1.findChild<QMenu*>("File1");
    if (bar != nullptr && file != nullptr) {
        file->popup(bar->mapToGlobal(bar->actionGeometry(file->menuAction()).bottomLeft()));
        QApplication::processEvents();
        // The Open item, whose submenu's arrow sits beside its shortcut.
        file->setActiveAction(form1.findChild<QAction*>("Open1"));
        QRect area = Around(form1).united(file->geometry());
        saved =
            SaveScreen(form1, area.adjusted(0, 0, 260, 60), folder.filePath("menu.png")) && saved;
        file->hide();
    }
    if (auto* pages = form1.findChild<QTabWidget*>("PageControl1")) {
        pages->setCurrentIndex(0);
    }
    if (auto* slot = form1.findChild<QLineEdit*>("Edit18")) {
        slot->setToolTip("Summon Warder");
        QToolTip::showText(slot->mapToGlobal(slot->rect().center()), slot->toolTip(), slot);
        saved = SaveScreen(form1, Around(form1), folder.filePath("tooltip.png")) && saved;
        QToolTip::hideText();
    }
    tarnel::controls::SetModalRunner([&saved, &folder](QDialog& box) {
        box.show();
        if (auto* macros = box.findChild<QCheckBox*>("CheckBox1")) {
            macros->setFocus();
        }
        saved = SaveScreen(box, Around(box), folder.filePath("copy-unfocused.png")) && saved;
        return static_cast<int>(QDialog::Rejected);
    });
    if (auto* copy = form1.findChild<QAction*>("CopyfromCharacter1")) {
        copy->trigger();
    }
    tarnel::controls::SetModalRunner({});
    // The backup's message is a message box of the system's style, run modally by Save.
    QTimer::singleShot(0, &form1, [&saved, &folder, &form1] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            saved = SaveScreen(form1, Around(*box).united(Around(form1)),
                               folder.filePath("backup.png")) &&
                    saved;
            box->accept();
        } else {
            std::cerr << "tarnel-screenshot: no backup message\n";
            saved = false;
        }
    });
    if (auto* save = form1.findChild<QAction*>("Save1")) {
        save->trigger();
    }
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");
    const char* paths[3] = {nullptr, nullptr, nullptr};
    const char* looks = nullptr;
    const char* organizePath = nullptr;
    const char* historyPath = nullptr;
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--looks" && i + 1 < argc) {
            looks = argv[++i];
        } else if (arg == "--organize" && i + 1 < argc) {
            organizePath = argv[++i];
        } else if (arg == "--history" && i + 1 < argc) {
            historyPath = argv[++i];
        } else if (arg == "--dark") {
            QApplication::setStyle(QStyleFactory::create("Fusion"));
            QApplication::setPalette(DarkPalette());
        } else if (arg == "--screen") {
            screenWide = true;
        } else if (count < 3 && !arg.starts_with("--")) {
            paths[count++] = argv[i];
        } else {
            count = 4;
        }
    }
    if (count < 1 || count > 3) {
        std::cerr << "usage: tarnel-screenshot [--dark] [--screen] [--looks <folder>] "
                     "[--organize <organize.png>] [--history <history.png>] "
                     "<window.png> [<about.png> [<copy.png>]]\n";
        return 2;
    }
    // The About box is pictured on its own below.
    tarnel::ui::TForm1 form1(tarnel::ui::TForm1::AboutBoxFactory{});
    form1.show();
    auto* entries = form1.findChild<QMenu*>("OpenEntries");
    if (entries != nullptr) {
        emit entries->aboutToShow();  // the entries are made when the submenu is shown
    }
    if (entries == nullptr || entries->actions().isEmpty()) {
        std::cerr << "tarnel-screenshot: no character file in this folder\n";
        return 1;
    }
    entries->actions().constFirst()->trigger();
    if (auto* pages = form1.findChild<QTabWidget*>("PageControl1")) {
        pages->setCurrentIndex(pages->count() - 1);
    }
    if (!Save(form1, paths[0])) {
        return 1;
    }
    if (paths[1] != nullptr) {
        tarnel::ui::TAboutBox about;
        about.show();
        if (!Save(about, paths[1])) {
            return 1;
        }
    }
    if (paths[2] != nullptr && !SaveDialogOf(form1, "CopyfromCharacter1", paths[2])) {
        return 1;
    }
    if (organizePath != nullptr && !SaveDialogOf(form1, "OrganizeMacros1", organizePath)) {
        return 1;
    }
    if (historyPath != nullptr &&
        (!KeepDemoVersions() || !SaveDialogOf(form1, "History1", historyPath))) {
        return 1;
    }
    if (looks != nullptr && !SaveLooks(form1, QDir(QString::fromLocal8Bit(looks)))) {
        return 1;
    }
    return 0;
}
