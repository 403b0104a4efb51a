#include "controls/Memo.h"

#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

#include "controls/FileDrops.h"
#include "controls/TextLimit.h"
#include "controls/TypedText.h"

namespace tarnel::controls {

namespace {

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The document's text with each line break as one '\n'. toRawText keeps non-breaking spaces,
// which toPlainText turns into blanks.
QString Shown(const QTextDocument& document) {
    QString text = document.toRawText();
    for (QChar& c : text) {
        if (IsLineBreak(c)) {
            c = u'\n';
        }
    }
    return text;
}

// The stored form of each character text shows as: CR LF, lone CR and lone LF are one line
// break each.
QStringList StoredParts(const QString& text) {
    QStringList parts;
    parts.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            parts.append(QStringLiteral("\r\n"));
            ++i;
        } else {
            parts.append(QString(text.at(i)));
        }
    }
    return parts;
}

QString ShownOf(const QStringList& parts) {
    QString shown;
    shown.reserve(parts.size());
    for (const QString& part : parts) {
        shown.append(IsLineBreak(part.front()) ? QChar(u'\n') : part.front());
    }
    return shown;
}

qsizetype StoredSize(const QStringList& parts, qsizetype from, qsizetype to) {
    qsizetype size = 0;
    for (qsizetype i = from; i < to; ++i) {
        size += parts.at(i).size();
    }
    return size;
}

}  // namespace

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // The document tells of a new step before it reports the change that made it.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { stepAdded_ = true; });
    connect(this, &QPlainTextEdit::textChanged, this, &Memo::NoteTextChange);
    StartHistory();
}

QString Memo::Text() const {
    return stored_.join(QString());
}

void Memo::SetText(const QString& text) {
    if (text == Text()) {
        return;
    }
    stored_ = StoredParts(text);
    const QString shown = ShownOf(stored_);
    if (shown != shown_) {
        shown_ = shown;
        setting_ = true;
        setPlainText(shown);
        setting_ = false;
    }
    StartHistory();
    NoteTextChange();
}

void Memo::StartHistory() {
    document()->clearUndoRedoStacks();
    history_ = {stored_};
    step_ = 0;
    stepAdded_ = false;
}

void Memo::NoteTextChange() {
    if (setting_) {
        return;
    }
    const QString shown = Shown(*document());
    const int step = document()->availableUndoSteps();
    const bool travelled = !stepAdded_ && step != step_;
    stepAdded_ = false;
    const bool replaced = replaceEnd_ > replaceStart_ && shown.size() >= replaceStart_;
    if (travelled && step < history_.size() && ShownOf(history_.at(step)) == shown) {
        // An undo or a redo: the text as it was stored there, line breaks and all. So the
        // limit holds too, as it held at that step.
        stored_ = history_.at(step);
        shown_ = shown;
    } else if (shown != shown_ || replaced) {
        // The edit replaced one run of characters. Where the run could sit at several places
        // among equal characters, the place next to the cursor is the one the user edited; any
        // of them leaves the other characters' stored forms as they were.
        const qsizetype shorter = std::min(shown.size(), shown_.size());
        qsizetype prefix = 0;
        while (prefix < shorter && shown.at(prefix) == shown_.at(prefix)) {
            ++prefix;
        }
        qsizetype suffix = 0;
        while (suffix < shorter &&
               shown.at(shown.size() - 1 - suffix) == shown_.at(shown_.size() - 1 - suffix)) {
            ++suffix;
        }
        const qsizetype cursor = textCursor().position();
        const qsizetype near = cursor - std::max<qsizetype>(0, shown.size() - shown_.size());
        qsizetype start = std::clamp(near, std::min(shorter - suffix, prefix), prefix);
        qsizetype kept = std::min(suffix, shorter - start);
        if (replaceEnd_ > replaceStart_ && replaceStart_ <= prefix &&
            shown_.size() - replaceEnd_ <= suffix &&
            replaceStart_ + (shown_.size() - replaceEnd_) <= shorter) {
            start = replaceStart_;
            kept = shown_.size() - replaceEnd_;
        }
        const qsizetype end = shown.size() - kept;
        const qsizetype oldEnd = shown_.size() - kept;
        QStringList parts = stored_.mid(0, start);
        for (qsizetype i = start; i < end; ++i) {
            parts.append(shown.at(i) == u'\n' ? QStringLiteral("\r\n") : QString(shown.at(i)));
        }
        parts.append(stored_.mid(oldEnd));
        stored_ = std::move(parts);
        shown_ = shown;
    }
    // A new step drops the steps that were undone.
    if (!travelled || step >= history_.size()) {
        history_.resize(step + 1);
    }
    history_[step] = stored_;
    step_ = step;
    replaceStart_ = replaceEnd_ = 0;
    // Qt also reports changes of format that leave the text as it was.
    QString text = Text();
    if (text != last_text_) {
        last_text_ = std::move(text);
        emit Changed();
    }
}

int Memo::Room() const {
    const QTextCursor cursor = textCursor();
    const auto selected = StoredSize(stored_, cursor.selectionStart(), cursor.selectionEnd());
    return RoomFor(max_length_, static_cast<int>(StoredSize(stored_, 0, stored_.size())),
                   static_cast<int>(selected));
}

void Memo::InsertAsUser(const QString& text) {
    QTextCursor cursor = textCursor();
    const QString fitted = CutToFitStored(NormalizeLineBreaks(Storable(text)), Room());
    if (fitted.isEmpty() && !cursor.hasSelection()) {
        return;
    }
    replaceStart_ = cursor.selectionStart();
    replaceEnd_ = cursor.selectionEnd();
    cursor.insertText(fitted);
    replaceStart_ = replaceEnd_ = 0;
    setTextCursor(cursor);
    ensureCursorVisible();
}

void Memo::CutToClipboard() {
    if (isReadOnly()) {
        copy();
    } else {
        cut();
    }
}

void Memo::CopyToClipboard() {
    copy();
}

void Memo::PasteFromClipboard() {
    if (!isReadOnly()) {
        paste();
    }
}

void Memo::ClearSelection() {
    QTextCursor cursor = textCursor();
    if (isReadOnly() || !cursor.hasSelection()) {
        return;
    }
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void Memo::SelectAll() {
    selectAll();
}

void Memo::keyPressEvent(QKeyEvent* event) {
    // Tab is for moving the focus; where no other control takes it, it still types nothing.
    if (tabChangesFocus() && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        event->ignore();
        return;
    }
    if (!isReadOnly()) {
        // Every line break is a new line, also Shift+Enter, which Qt would make a soft break.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            InsertAsUser(QStringLiteral("\n"));
            event->accept();
            return;
        }
        if (IsTypedText(*event) &&
            (StoredLength(event->text()) > Room() || Storable(event->text()) != event->text())) {
            InsertAsUser(event->text());
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Memo::inputMethodEvent(QInputMethodEvent* event) {
    const std::unique_ptr<QInputMethodEvent> fitted =
        isReadOnly() ? nullptr
                     : FittedInputMethodEvent(*event, NormalizeLineBreaks(event->commitString()),
                                              Room(), StoredLength, CutToFitStored);
    QPlainTextEdit::inputMethodEvent(fitted ? fitted.get() : event);
}

void Memo::dragEnterEvent(QDragEnterEvent* event) {
    if (CarriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void Memo::insertFromMimeData(const QMimeData* source) {
    // Paste, drop and a middle-click paste all arrive here.
    if (!isReadOnly() && source != nullptr && source->hasText()) {
        InsertAsUser(source->text());
    }
}

}  // namespace tarnel::controls
