// Start-up: the application object, the main window, then the hidden About box.
#include <QApplication>

#include "AboutUnit.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");
    tarnel::ui::TForm1 form1;
    // Without a parent the box centres on the screen.
    tarnel::ui::TAboutBox aboutBox;
    form1.AboutBox = &aboutBox;
    form1.show();
    return QApplication::exec();
}
