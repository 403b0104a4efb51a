#pragma once

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <QStringList>

#include <ostream>
#include <utility>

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

// Scoped replacements for the control layer's seams, so that no test leaves its choice behind
// for the next one, and the clipboard.
namespace tarnel::controls::testing {

// Collects the messages that would have gone to the modal error box, and their reasons.
class CapturedErrors {
  public:
    CapturedErrors()
        : previous_(SetErrorSink([this](const QString& message, const QString& reason) {
              messages_.append(message);
              reasons_.append(reason);
          })) {}
    ~CapturedErrors() { SetErrorSink(std::move(previous_)); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    const QStringList& Messages() const { return messages_; }
    const QStringList& Reasons() const { return reasons_; }

  private:
    QStringList messages_;
    QStringList reasons_;
    ErrorSink previous_;
};

class ScopedPopupChooser {
  public:
    explicit ScopedPopupChooser(PopupChooser chooser)
        : previous_(SetPopupChooser(std::move(chooser))) {}
    ~ScopedPopupChooser() { SetPopupChooser(std::move(previous_)); }
    ScopedPopupChooser(const ScopedPopupChooser&) = delete;
    ScopedPopupChooser& operator=(const ScopedPopupChooser&) = delete;

  private:
    PopupChooser previous_;
};

class ScopedFileDialogAnswer {
  public:
    explicit ScopedFileDialogAnswer(FileDialogAnswer answer)
        : previous_(SetFileDialogAnswer(std::move(answer))) {}
    ~ScopedFileDialogAnswer() { SetFileDialogAnswer(std::move(previous_)); }
    ScopedFileDialogAnswer(const ScopedFileDialogAnswer&) = delete;
    ScopedFileDialogAnswer& operator=(const ScopedFileDialogAnswer&) = delete;

  private:
    FileDialogAnswer previous_;
};

class ScopedInformationSink {
  public:
    explicit ScopedInformationSink(InformationSink sink)
        : previous_(SetInformationSink(std::move(sink))) {}
    ~ScopedInformationSink() { SetInformationSink(std::move(previous_)); }
    ScopedInformationSink(const ScopedInformationSink&) = delete;
    ScopedInformationSink& operator=(const ScopedInformationSink&) = delete;

  private:
    InformationSink previous_;
};

inline void SetClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}

inline QString ClipboardText() {
    return QApplication::clipboard()->text();
}

}  // namespace tarnel::controls::testing
