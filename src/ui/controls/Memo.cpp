#include "controls/Memo.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

#include "controls/TextLimit.h"
#include "controls/TypedText.h"

namespace tarnel::controls {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &Memo::NoteTextChange);
}

QString Memo::Text() const {
    // toRawText keeps non-breaking spaces, which toPlainText turns into blanks.
    return ToStoredText(NormalizeLineBreaks(document()->toRawText()));
}

void Memo::SetText(const QString& text) {
    const QString normalized = NormalizeLineBreaks(text);
    if (ToStoredText(normalized) != Text()) {
        setPlainText(normalized);
    }
}

void Memo::NoteTextChange() {
    // Qt also reports changes of format that leave the text as it was.
    QString text = Text();
    if (text != last_text_) {
        last_text_ = std::move(text);
        emit Changed();
    }
}

int Memo::Room() const {
    const int selected = StoredLength(NormalizeLineBreaks(textCursor().selectedText()));
    return RoomFor(max_length_, static_cast<int>(Text().size()), selected);
}

void Memo::InsertAsUser(const QString& text) {
    QTextCursor cursor = textCursor();
    const QString fitted = CutToFitStored(NormalizeLineBreaks(text), Room());
    if (fitted.isEmpty() && !cursor.hasSelection()) {
        return;
    }
    cursor.insertText(fitted);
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
        if (IsTypedText(*event) && StoredLength(event->text()) > Room()) {
            InsertAsUser(event->text());
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Memo::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = NormalizeLineBreaks(event->commitString());
    if (isReadOnly() || StoredLength(commit) <= Room()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(CutToFitStored(commit, Room()), event->replacementStart(),
                           event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
}

void Memo::insertFromMimeData(const QMimeData* source) {
    // Paste, drop and a middle-click paste all arrive here.
    if (!isReadOnly() && source != nullptr && source->hasText()) {
        InsertAsUser(source->text());
    }
}

}  // namespace tarnel::controls
