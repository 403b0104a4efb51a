#pragma once

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <QStringList>

#include <ostream>
#include <utility>

#include "SeamGuard.h"
#include "controls/Dialogs.h"
#include "controls/ExceptionGuard.h"
#include "controls/Popup.h"

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (const QString& text : texts) {
        *out << ' ';
        PrintTo(text, out);
    }
    *out << " }";
}

// The error box's messages collected, and the clipboard. Other seams are set for a test's length
// through tarnel::test::SeamGuard.
namespace tarnel::controls::testing {

// Collects the messages that would have gone to the modal error box, and their reasons.
class CapturedErrors {
  public:
    CapturedErrors()
        : sink_(&SetErrorSink, [this](const QString& message, const QString& reason) {
              messages_.append(message);
              reasons_.append(reason);
          }) {}

    const QStringList& Messages() const { return messages_; }
    const QStringList& Reasons() const { return reasons_; }

  private:
    QStringList messages_;
    QStringList reasons_;
    tarnel::test::SeamGuard sink_;
};

inline void SetClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}

inline QString ClipboardText() {
    return QApplication::clipboard()->text();
}

}  // namespace tarnel::controls::testing
