// Start-up: the application object, then the main window; the About box waits for Help > About.
#include <QApplication>
#include <QMetaObject>
#include <QSettings>

#include <memory>

#include "CommandLine.h"
#include "ui/AboutUnit.h"
#include "ui/ProgramIcon.h"
#include "ui/Unit1.h"

#ifndef TARNEL_APP_ID
#error "TARNEL_APP_ID must be defined by the build"
#endif
#ifndef TARNEL_VERSION
#error "TARNEL_VERSION must name the build's version, e.g. \"0.1.0\""
#endif

int main(int argc, char** argv) {
    // What Tarnel keeps between runs goes to a plain QSettings, which these make its own INI
    // file: Tarnel\Tarnel.ini in the user's roaming application data on Windows,
    // ~/.config/Tarnel/Tarnel.ini elsewhere. An INI file rather than the registry: one file of
    // Tarnel's own, which the uninstaller removes and a player can read. The test mains name
    // it alike.
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnel"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
#ifndef Q_OS_WIN
    // Their text goes to the terminal, which may have no display (over ssh): without one the
    // window's application object cannot start, so these read the line without it.
    if (tarnel::app::AsksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(TARNEL_VERSION);
        return tarnel::app::ReadCommandLine(argc, argv).ExitCode.value_or(0);
    }
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(TARNEL_VERSION);
    // Read after the application object has taken its own options out of argv.
    const tarnel::app::StartRequest request = tarnel::app::ReadCommandLine(argc, argv);
    if (request.ExitCode) {
        return *request.ExitCode;
    }
    // Wayland shells match the window to the installed desktop entry, and so to its icon, by
    // this name; windows without a parent of their own, such as the About box, take this icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNEL_APP_ID));
    QApplication::setWindowIcon(tarnel::ui::ProgramIcon());
    // The window runs its start-up; it makes the About box when Help > About is first chosen.
    // Without a parent the box centres on the screen.
    tarnel::ui::TForm1 form1([] { return std::make_unique<tarnel::ui::TAboutBox>(); });
    form1.show();
    if (request.File) {
        // Opened once the window is up, as if the player chose it: an error box shows over it.
        QMetaObject::invokeMethod(
            &form1, [&form1, path = *request.File] { form1.OpenFile(path); }, Qt::QueuedConnection);
    }
    return QApplication::exec();
}
