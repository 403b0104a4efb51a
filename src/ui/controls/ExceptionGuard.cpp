#include "controls/ExceptionGuard.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <new>

namespace tarnel::controls {
namespace {

ErrorSink& Sink() {
    static ErrorSink sink;
    return sink;
}

}  // namespace

ErrorSink SetErrorSink(ErrorSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void ShowErrorMessage(const QString& message) {
    if (Sink()) {
        Sink()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QString::fromLatin1(kMessageCaption),
                          message, QMessageBox::Ok);
}

void ReportCurrentException() {
    QString message;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // Its own text ("std::bad_alloc") tells the player nothing.
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        // The core writes its messages, paths included, in UTF-8.
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    try {
        ShowErrorMessage(message);
    } catch (...) {
        // Reporting is the last stop; nothing may leave it for Qt.
    }
}

}  // namespace tarnel::controls
