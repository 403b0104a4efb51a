// Writes a picture of the main window with a character open, for the README:
//   tarnel-screenshot <output.png>
// Run it in a game folder (tools/run's demo folder will do); it opens the first listed file.
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <iostream>

#include "Unit1.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tarnel-screenshot <output.png>\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");
    // The picture needs no About box.
    tarnel::ui::TForm1 form1(tarnel::ui::TForm1::AboutBoxFactory{});
    form1.show();
    auto* entries = form1.findChild<QMenu*>("OpenEntries");
    if (entries == nullptr || entries->actions().isEmpty()) {
        std::cerr << "tarnel-screenshot: no character file in this folder\n";
        return 1;
    }
    entries->actions().constFirst()->trigger();
    QApplication::processEvents();
    if (!form1.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::cerr << "tarnel-screenshot: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
