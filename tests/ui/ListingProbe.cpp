// Starts the main window as the program does and prints the captions File > Open lists, one a
// line, once the window has painted. tools/test-windows runs it beside an installed Tarnel, on
// that installation's DLLs, in a Wine prefix whose registry names a game folder.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cstdio>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarnel::ui::TForm1 form1({});
    form1.show();
    int status = 1;
    QTimer::singleShot(0, &form1, [&form1, &status] {
        auto* entries = form1.findChild<QMenu*>("OpenEntries");
        if (entries != nullptr) {
            emit entries->aboutToShow();  // the entries are made when the submenu is shown
            for (const QAction* entry : entries->actions()) {
                std::printf("%s\n", entry->text().toUtf8().constData());
            }
            status = 0;
        }
        std::fflush(stdout);
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
