#include "controls/SpinEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWheelEvent>

#include <limits>

#include "controls/TypedText.h"

namespace tarnel::controls {

std::optional<int> ParseInteger(const QString& text) {
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > qint64{std::numeric_limits<int>::max()} + 1) {
            return std::nullopt;
        }
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    last_text_ = QString::number(min_value_);
    lineEdit()->setText(last_text_);
    // QLineEdit also reports typing that replaces a selection with the same text.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != last_text_) {
            last_text_ = text;
            emit Changed();
        }
    });
}

int SpinEdit::Clamp(qint64 value) const {
    if (value < min_value_) {
        return min_value_;
    }
    if (value > max_value_) {
        return max_value_;
    }
    return static_cast<int>(value);
}

int SpinEdit::Value() const {
    return ParseInteger(Text()).value_or(min_value_);
}

void SpinEdit::SetValue(int value) {
    SetText(QString::number(Clamp(value)));
}

QString SpinEdit::Text() const {
    return lineEdit()->text();
}

void SpinEdit::SetText(const QString& text) {
    // QLineEdit reports no change when the text stays the same.
    lineEdit()->setText(text);
}

void SpinEdit::SetEditorEnabled(bool enabled) {
    editor_enabled_ = enabled;
    // A read-only line edit refuses typing, deleting, cutting and pasting on its own, while the
    // arrows, which go through stepBy, keep working.
    lineEdit()->setReadOnly(!enabled);
}

void SpinEdit::stepBy(int steps) {
    SetText(QString::number(Clamp(qint64{Value()} + steps)));
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    // The arrows always work; at a bound they leave the value as it is.
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::CutToClipboard() {
    if (editor_enabled_) {
        lineEdit()->cut();
    }
}

void SpinEdit::CopyToClipboard() {
    lineEdit()->copy();
}

void SpinEdit::PasteFromClipboard() {
    if (editor_enabled_) {
        lineEdit()->paste();
    }
}

void SpinEdit::ClearSelection() {
    if (lineEdit()->hasSelectedText()) {
        lineEdit()->del();
    }
}

void SpinEdit::SelectAll() {
    selectAll();
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            stepBy(event->key() == Qt::Key_Up ? 1 : -1);
            event->accept();
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // QAbstractSpinBox would step by ten or select the text.
            event->ignore();
            return;
        case Qt::Key_U:
            // On X11 QAbstractSpinBox clears the text on Ctrl+U, even when it can't be typed into.
            if (event->modifiers() & Qt::ControlModifier) {
                event->ignore();
                return;
            }
            break;
        default:
            break;
    }
    if (editor_enabled_ && IsTypedText(*event)) {
        // Typing takes digits, signs and the decimal separator; pasting takes any text.
        const QString decimal = QLocale().decimalPoint();
        for (const QChar c : event->text()) {
            if ((c < u'0' || c > u'9') && c != u'+' && c != u'-' && !decimal.contains(c)) {
                event->accept();
                return;
            }
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    // Opening a menu or switching to another window doesn't leave the field: the focus comes
    // back to it, and a command chosen meanwhile sees the text as typed.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::MenuBarFocusReason) {
        return;
    }
    if (const std::optional<int> value = ParseInteger(Text()); value && Clamp(*value) != *value) {
        SetValue(*value);
    }
}

void SpinEdit::wheelEvent(QWheelEvent* event) {
    // Only the arrows and the arrow keys change the value.
    event->ignore();
}

}  // namespace tarnel::controls
