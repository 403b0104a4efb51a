// Writes pictures of the main window with a character open on its HotKeys page, of the
// About box, and of the File > Copy from Character dialog as it first shows, for the README:
//   tarnel-screenshot <window.png> [<about.png> [<copy.png>]]
// Run it in a game folder (tools/run's demo folder will do); it opens the first listed file.
// QT_SCALE_FACTOR chooses the scale the pictures are taken at.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <iostream>
#include <optional>

#include "controls/Modal.h"
#include "ui/AboutUnit.h"
#include "ui/Unit1.h"

namespace {

bool Save(QWidget& widget, const char* path) {
    QApplication::processEvents();
    if (!widget.grab().save(QString::fromLocal8Bit(path))) {
        std::cerr << "tarnel-screenshot: cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: tarnel-screenshot <window.png> [<about.png> [<copy.png>]]\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");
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
    if (!Save(form1, argv[1])) {
        return 1;
    }
    if (argc >= 3) {
        tarnel::ui::TAboutBox about;
        about.show();
        if (!Save(about, argv[2])) {
            return 1;
        }
    }
    if (argc == 4) {
        // The dialog the window itself makes, pictured where it would wait for the player.
        std::optional<bool> saved;  // whether the picture was written, once the dialog ran
        tarnel::controls::SetModalRunner([&saved, path = argv[3]](QDialog& box) {
            box.show();
            saved = Save(box, path);
            return static_cast<int>(QDialog::Rejected);
        });
        if (auto* copy = form1.findChild<QAction*>("CopyfromCharacter1")) {
            copy->trigger();
        }
        if (!saved.has_value()) {
            std::cerr << "tarnel-screenshot: no Copy from Character dialog\n";
        }
        if (!saved.value_or(false)) {
            return 1;
        }
    }
    return 0;
}
