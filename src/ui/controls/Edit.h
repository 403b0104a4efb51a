#pragma once

#include <QLineEdit>

#include "controls/EditCommands.h"

class QMenu;

namespace tarnel::controls {

// A single-line field whose maximum length limits what the user types or pastes, never what the
// program sets: QLineEdit's own maximum length would also cut setText, so a 7-character label
// could not show whole in a field that takes 6. Qt's maximum length stays at its default. What
// the user enters is held to what the code page can store (see Storable).
class Edit : public QLineEdit, public EditCommands {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ MaxLength WRITE SetMaxLength)

  public:
    explicit Edit(QWidget* parent = nullptr);

    // 0 means no limit.
    int MaxLength() const { return max_length_; }
    void SetMaxLength(int length) { max_length_ = length; }

    // They hide QLineEdit's versions, so that code generated from a .ui file, or any code holding
    // an Edit, sets the typing limit, not Qt's cutting one.
    int maxLength() const { return MaxLength(); }
    void setMaxLength(int length) { SetMaxLength(length); }

    // Sets the text as the program fills the field: shown from its first character, as the
    // form toolkit shows it. QLineEdit::setText leaves the cursor, and so the view, at the end.
    void SetText(const QString& text);

    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void ClearSelection() override;
    void SelectAll() override;

    // The field's context menu, its commands those of the Edit menu, so that its Paste is held to
    // the limit too. The caller owns the menu.
    QMenu* CreateContextMenu();

    // True when the whole text fits the room the field shows it in.
    bool TextFits() const;
    // With on, the field's tooltip is its whole text whenever the text does not fit, and empty
    // otherwise, kept so as the text changes.
    void SetWholeTextTip(bool on);

  signals:
    // Alt+Down or F4 asks for the field's drop-down list, as in a combo box.
    void DropDownRequested();

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Puts text in place of the selection as the user's own input: only its first line, cut to
    // the room the limit leaves.
    void InsertAsUser(const QString& text);
    int Room() const;
    void UpdateWholeTextTip();

    int max_length_ = 0;
    bool whole_text_tip_ = false;
};

}  // namespace tarnel::controls
