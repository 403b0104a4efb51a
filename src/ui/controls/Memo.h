#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include "controls/EditCommands.h"

namespace tarnel::controls {

// A multi-line memo whose text is what the program stores. A line break the program set keeps its
// characters (CR LF, lone CR or lone LF) until the user edits it; one the user types or pastes is
// CR LF. Undo and redo bring back the text as it was stored at that step. The maximum length
// counts the text as stored. The limit stops the user from typing or pasting past it; text the
// program sets shows whole. What the user enters is held to what the code page can store (see
// Storable). Tab moves the focus on instead of typing a tab.
class Memo : public QPlainTextEdit, public EditCommands {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ MaxLength WRITE SetMaxLength)

  public:
    explicit Memo(QWidget* parent = nullptr);

    // 0 means no limit.
    int MaxLength() const { return max_length_; }
    void SetMaxLength(int length) { max_length_ = length; }

    // The text with each line break as it was set or typed.
    QString Text() const;
    // Any line break (CR LF, CR or LF) starts a new line. Setting the text the memo already holds
    // changes nothing.
    void SetText(const QString& text);

    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void ClearSelection() override;
    void SelectAll() override;

    // Forgets the steps to undo: the text the program sets is where undo stops.
    void StartHistory();

  signals:
    // The text, as Text() returns it, has changed; fired once for every change and only then.
    void Changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A file manager's files pass to the window: their names are no text to take.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // Puts text in place of the selection as the user's own input, cut to the room left.
    void InsertAsUser(const QString& text);
    int Room() const;
    // Brings the stored text up to date with the document after an edit of any kind.
    void NoteTextChange();

    int max_length_ = 0;
    // The stored form of each character of the document, in order: a line break's own
    // characters, or the character itself. Only the characters an edit replaced change.
    QStringList stored_;
    // The document's text with each line break as one '\n', as stored_ last matched it.
    QString shown_;
    bool setting_ = false;
    // The selection the user's insertion is replacing: that run is edited even where the text
    // put in its place looks the same (a line break typed over a line break).
    qsizetype replaceStart_ = 0;
    qsizetype replaceEnd_ = 0;
    QString last_text_;
    // The stored form after each step of the document's undo stack, indexed by the number of
    // steps that can be undone there: the document alone would bring a line break back as a
    // typed one (CR LF), whatever it was.
    QList<QStringList> history_;
    int step_ = 0;
    // Set when the document adds a step to undo: a change without one that moves to another
    // step is an undo or a redo.
    bool stepAdded_ = false;
};

}  // namespace tarnel::controls
