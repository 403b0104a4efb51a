#pragma once

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTest>

#include <array>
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

// One way a user enters text into a field.
template <typename Field>
struct WayToEnter {
    const char* way;
    void (*enter)(Field& field, const QString& text);
};

// Every way a user enters text into an edit or a memo: the Paste command, Ctrl+V, the text of
// one key, and an input method's commit.
template <typename Field>
std::array<WayToEnter<Field>, 4> WaysToEnter() {
    return {{
        {"paste",
         [](Field& field, const QString& text) {
             SetClipboardText(text);
             field.PasteFromClipboard();
         }},
        {"Ctrl+V",
         [](Field& field, const QString& text) {
             SetClipboardText(text);
             QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
         }},
        {"one key's text",
         [](Field& field, const QString& text) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
             QApplication::sendEvent(&field, &key);
         }},
        {"input method",
         [](Field& field, const QString& text) {
             QInputMethodEvent event;
             event.setCommitString(text);
             QApplication::sendEvent(&field, &event);
         }},
    }};
}

}  // namespace tarnel::controls::testing
