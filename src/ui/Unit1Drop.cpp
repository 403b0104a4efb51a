// Character files handed to the window from outside: a path on the command line, and files
// dropped on the window from a file manager.
#include <QDropEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>

#include "controls/ExceptionGuard.h"
#include "controls/FileDrops.h"
#include "discovery/SystemFacade.h"
#include "ui/Codec.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

namespace {

enum class DropKind { Character, Macros, Refused };

struct DroppedFile {
    DropKind Kind = DropKind::Refused;
    QUrl File;
    QString Refusal;  // the word for the status bar when refused
};

// One character file or backup opens; one macro file imports, into an open character only.
DroppedFile Classify(const QList<QUrl>& files, bool characterOpen) {
    if (files.size() != 1) {
        return {DropKind::Refused, {}, "Drop one file at a time"};
    }
    const QUrl& file = files.front();
    if (file.isLocalFile() && !controls::OnThisComputer(file)) {
        // Its path would name a file of this computer, which is not the one dropped.
        return {DropKind::Refused, {}, "Not a file on this computer: " + file.toDisplayString()};
    }
    const QString suffix = QFileInfo(file.fileName()).suffix();
    const auto is = [&suffix](const char* ending) {
        return suffix.compare(QLatin1String(ending), Qt::CaseInsensitive) == 0;
    };
    if (file.isLocalFile() && (is("opt") || is("bak"))) {
        return {DropKind::Character, file, {}};
    }
    if (file.isLocalFile() && is("tnm")) {
        if (!characterOpen) {
            return {DropKind::Refused, {}, "Open a character first to import macros into it"};
        }
        return {DropKind::Macros, file, {}};
    }
    return {DropKind::Refused, {}, "Not a character or macro file: " + file.fileName()};
}

}  // namespace

void TForm1::OpenFile(const std::string& path) {
    controls::RunGuarded([this, &path] { OpenOptFile(path); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    TakeFileDrag(*event, false);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    TakeFileDrag(*event, false);
}

void TForm1::dropEvent(QDropEvent* event) {
    TakeFileDrag(*event, true);
}

void TForm1::TakeFileDrag(QDropEvent& event, bool dropped) {
    controls::RunGuarded([&] {
        if (!controls::CarriesFiles(event.mimeData()) || !FormDragOver(event.mimeData()->urls())) {
            event.setDropAction(Qt::IgnoreAction);
            event.ignore();
            return;
        }
        event.acceptProposedAction();
        if (dropped) {
            FormDragDrop(event.mimeData()->urls());
        }
    });
}

bool TForm1::FormDragOver(const QList<QUrl>& files) {
    const DroppedFile file = Classify(files, Opts != nullptr);
    if (file.Kind == DropKind::Refused) {
        ShowStatus(file.Refusal);
        return false;
    }
    return true;
}

void TForm1::FormDragDrop(const QList<QUrl>& files) {
    // Acted on once the drop is over: an error box shown inside it would hold the file
    // manager's drag until it is closed.
    const auto act = [this, files] {
        const DroppedFile file = Classify(files, Opts != nullptr);
        switch (file.Kind) {
            case DropKind::Character:
                // As a File > Open entry opens its file, unkept edits of the open one included.
                OpenOptFile(ToPath(file.File));
                break;
            case DropKind::Macros:
                // As File > Import does, a file that is gone imports nothing.
                if (discovery::FileExists(ToPath(file.File))) {
                    ImportMacroFile(ToPath(file.File));
                }
                break;
            case DropKind::Refused:
                ShowStatus(file.Refusal);
                break;
        }
    };
    QMetaObject::invokeMethod(this, controls::Guard(act), Qt::QueuedConnection);
}

}  // namespace tarnel::ui
