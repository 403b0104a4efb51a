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

void ShowErrorMessage(const QString& message, const QString& reason) {
    if (Sink()) {
        Sink()(message, reason);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kMessageCaption), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(reason);
    box.exec();
}

namespace {

// The message of the exception nested in e, or empty when it holds none.
QString NestedMessage(const std::exception& e) {
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& nested) {
        return QString::fromUtf8(nested.what());
    } catch (...) {
    }
    return {};
}

}  // namespace

void ReportCurrentException() {
    QString message;
    QString reason;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // Its own text ("std::bad_alloc") tells the player nothing.
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        // The core writes its messages, paths included, in UTF-8.
        message = QString::fromUtf8(e.what());
        reason = NestedMessage(e);
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    try {
        ShowErrorMessage(message, reason);
    } catch (...) {
        // Reporting is the last stop; nothing may leave it for Qt.
    }
}

}  // namespace tarnel::controls
