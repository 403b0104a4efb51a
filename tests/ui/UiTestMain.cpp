#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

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
    // So do the versions each save keeps, in the user's data folder as Qt finds it. Windows
    // finds that folder by no variable: there the suites run in a Wine prefix of their own.
    const QTemporaryDir data;
    if (!data.isValid()) {
        return 1;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Removed by the name's bytes: characters whose file names are no UTF-8 have folders of
    // versions named so, which the temporary folder, reading names as UTF-8, can't remove.
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(data.path()).toStdString(), ignored);
    return result;
}
