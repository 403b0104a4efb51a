#include "ui/Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "text/CodePage1252Qt.h"
#include "text/Names.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <system_error>

namespace tarnel::ui {
QString FromAnsi(const std::string& bytes) {
    return cp1252::ToQString(bytes);
}

std::string ToAnsi(const QString& text) {
    return cp1252::FromQString(text);
}

// On Windows the core hands paths to the system as UTF-8 (the system's names are UTF-16); Qt's
// own file-name encoding there is the ANSI code page, which would turn every letter beyond ASCII
// into a path the core cannot find.
QString FromPath(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

std::string ToPath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

std::string ToPath(const QUrl& file) {
#ifdef Q_OS_WIN
    return ToPath(file.toLocalFile());
#else
    // Decoded as text, a name that is not UTF-8 would lose the bytes it is made of.
    return QByteArray::fromPercentEncoding(file.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
}

QString ShownName(const std::string& path) {
    return FromAnsi(names::Shown(path));
}

QString FromFullPath(const std::string& path) {
#ifdef Q_OS_WIN
    return ShownName(
        ToPath(QDir::toNativeSeparators(QFileInfo(FromPath(path)).absoluteFilePath())));
#else
    // Made whole from the bytes themselves: through Qt, bytes that are no UTF-8 would be lost.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return ShownName(error ? path : full.lexically_normal().string());
#endif
}

QString FromFileName(const std::string& path) {
#ifdef Q_OS_WIN
    const std::size_t folder = path.find_last_of("\\/:");
#else
    const std::size_t folder = path.rfind('/');
#endif
    return ShownName(folder == std::string::npos ? path : path.substr(folder + 1));
}

}  // namespace tarnel::ui
