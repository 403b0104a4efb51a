// Start-up: the application object, then the main window; the About box waits for Help > About.
#include <QApplication>

#include <memory>

#include "ui/AboutUnit.h"
#include "ui/ProgramIcon.h"
#include "ui/Unit1.h"

#ifndef TARNEL_APP_ID
#error "TARNEL_APP_ID must be defined by the build"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");
    // Wayland shells match the window to the installed desktop entry, and so to its icon, by
    // this name; windows without a parent of their own, such as the About box, take this icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNEL_APP_ID));
    QApplication::setWindowIcon(tarnel::ui::ProgramIcon());
    // The window runs its start-up; it makes the About box when Help > About is first chosen.
    // Without a parent the box centres on the screen.
    tarnel::ui::TForm1 form1([] { return std::make_unique<tarnel::ui::TAboutBox>(); });
    form1.show();
    return QApplication::exec();
}
