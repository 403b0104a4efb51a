#include "controls/Edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "controls/TextLimit.h"
#include "controls/TypedText.h"

namespace tarnel::controls {

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    // A drop would insert past the limit; the fields take text by typing and pasting only.
    setAcceptDrops(false);
}

int Edit::Room() const {
    return RoomFor(max_length_, static_cast<int>(text().size()),
                   static_cast<int>(selectedText().size()));
}

void Edit::InsertAsUser(const QString& text) {
    const QString fitted = CutToFit(Storable(FirstLine(text)), Room());
    if (fitted.isEmpty() && !hasSelectedText()) {
        return;
    }
    insert(fitted);
}

bool Edit::TextFits() const {
    // QLineEdit keeps a margin of 2 pixels inside its contents on either side, which no style
    // reports.
    constexpr int kInnerMargin = 2;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // The cursor after the last character needs its pixel too: a text exactly as wide as the
    // room scrolls.
    return fontMetrics().horizontalAdvance(text()) < contents.width() - 2 * kInnerMargin;
}

void Edit::SetWholeTextTip(bool on) {
    if (on && !whole_text_tip_) {
        connect(this, &QLineEdit::textChanged, this, &Edit::UpdateWholeTextTip);
    } else if (!on && whole_text_tip_) {
        disconnect(this, &QLineEdit::textChanged, this, &Edit::UpdateWholeTextTip);
        setToolTip(QString());
    }
    whole_text_tip_ = on;
    UpdateWholeTextTip();
}

void Edit::UpdateWholeTextTip() {
    if (whole_text_tip_) {
        setToolTip(TextFits() ? QString() : text());
    }
}

void Edit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateWholeTextTip();
    }
}

void Edit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    UpdateWholeTextTip();
}

void Edit::SetText(const QString& text) {
    setText(text);
    setCursorPosition(0);
}

void Edit::CutToClipboard() {
    if (!hasSelectedText()) {
        return;
    }
    copy();
    // QLineEdit::cut would delete from a read-only field as well.
    if (!isReadOnly()) {
        del();
    }
}

void Edit::CopyToClipboard() {
    copy();
}

void Edit::PasteFromClipboard() {
    if (!isReadOnly()) {
        InsertAsUser(QGuiApplication::clipboard()->text());
    }
}

void Edit::ClearSelection() {
    if (!isReadOnly() && hasSelectedText()) {
        del();
    }
}

void Edit::SelectAll() {
    selectAll();
}

QMenu* Edit::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const auto add = [this, menu](const QString& caption, const char* name, bool enabled,
                                  void (Edit::*command)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, command);
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    add(tr("&Undo"), "edit-undo", editable && isUndoAvailable(), &QLineEdit::undo);
    menu->addSeparator();
    add(tr("Cu&t"), "edit-cut", editable && selected, &Edit::CutToClipboard);
    add(tr("&Copy"), "edit-copy", selected, &Edit::CopyToClipboard);
    add(tr("&Paste"), "edit-paste", editable && !QGuiApplication::clipboard()->text().isEmpty(),
        &Edit::PasteFromClipboard);
    add(tr("&Delete"), "edit-delete", editable && selected, &Edit::ClearSelection);
    menu->addSeparator();
    add(tr("Select &All"), "select-all", !text().isEmpty(), &Edit::SelectAll);
    return menu;
}

void Edit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Tabbing in selects the whole text with the cursor at its end, which would scroll a text
    // wider than the field to its end; the same selection with the cursor at the start keeps
    // the first character in view.
    const auto length = static_cast<int>(text().size());
    if (hasSelectedText() && selectionStart() == 0 && selectedText().size() == length &&
        cursorPosition() == length) {
        setSelection(length, -length);
    }
}

void Edit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
        (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
        event->accept();
        emit DropDownRequested();
        return;
    }
    if (!isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            PasteFromClipboard();
            event->accept();
            return;
        }
        if (IsTypedText(*event) &&
            (event->text().size() > Room() || Storable(event->text()) != event->text())) {
            InsertAsUser(event->text());
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void Edit::inputMethodEvent(QInputMethodEvent* event) {
    const auto length = [](const QString& text) { return static_cast<int>(text.size()); };
    const std::unique_ptr<QInputMethodEvent> fitted =
        isReadOnly()
            ? nullptr
            : FittedInputMethodEvent(*event, event->commitString(), Room(), length, CutToFit);
    QLineEdit::inputMethodEvent(fitted ? fitted.get() : event);
}

void Edit::mouseReleaseEvent(QMouseEvent* event) {
    // Where the platform pastes its selection on a middle click, that paste is the user's input.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        InsertAsUser(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void Edit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace tarnel::controls
