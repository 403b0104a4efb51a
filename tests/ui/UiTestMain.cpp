#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

// Widget tests need one application object for the whole run, on a platform
// without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Named as main names them, so that the window's settings are Tarnel's own INI file.
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnel"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // What the window remembers between runs goes to a folder of the run's own, never into the
    // settings of whoever runs the tests; so does what Qt's file dialogs keep, where the
    // system keeps settings in files (on Windows they are in the registry).
    const QTemporaryDir settings;
    if (!settings.isValid()) {
        return 1;
    }
    for (const QSettings::Format format : {QSettings::IniFormat, QSettings::NativeFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
