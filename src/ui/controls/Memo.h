#pragma once

#include <QPlainTextEdit>
#include <QString>

#include "controls/EditCommands.h"

namespace tarnel::controls {

// A multi-line memo whose text is what the program stores: each line break is CR LF, and the
// maximum length counts the text that way, two characters per line break. The limit stops the
// user from typing or pasting past it; text the program sets shows whole. Tab moves the focus
// on instead of typing a tab.
class Memo : public QPlainTextEdit, public EditCommands {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ MaxLength WRITE SetMaxLength)

  public:
    explicit Memo(QWidget* parent = nullptr);

    // 0 means no limit.
    int MaxLength() const { return max_length_; }
    void SetMaxLength(int length) { max_length_ = length; }

    // The text with CR LF line breaks.
    QString Text() const;
    // Any line break (CR LF, CR or LF) starts a new line. Setting the text the memo already holds
    // changes nothing.
    void SetText(const QString& text);

    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void ClearSelection() override;
    void SelectAll() override;

  signals:
    // The text, as Text() returns it, has changed; fired once for every change and only then.
    void Changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // Puts text in place of the selection as the user's own input, cut to the room left.
    void InsertAsUser(const QString& text);
    int Room() const;
    void NoteTextChange();

    int max_length_ = 0;
    QString last_text_;
};

}  // namespace tarnel::controls
