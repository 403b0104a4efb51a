#pragma once

#include <QString>

// The arithmetic behind the edit controls' maximum length. The limit only stops the user from
// adding text: whatever the program puts into a control stays whole, and when the user types or
// pastes, the inserted text is cut to the room that is left.
namespace tarnel::controls {

// How many characters the user may insert in place of a selection: the limit less what stays
// after the selection is removed, never below zero. A limit of 0 or less means no limit.
int RoomFor(int maxLength, int length, int selectionLength);

// The first `room` characters of text, one fewer when the cut would split a surrogate pair.
QString CutToFit(const QString& text, int room);

// Text as the option file can hold it, for what the user types or pastes: a NUL, which would end
// the stored text there, is dropped, and a character the Windows-1252 code page lacks becomes '?'
// (a surrogate pair one '?'), so that the field shows what will be saved.
QString Storable(const QString& text);

// Single-line fields take pasted text up to its first line break.
QString FirstLine(const QString& text);

// Multi-line text with every line break (CR LF, lone CR, lone LF and the line and paragraph
// separators a text document uses) written as one '\n'.
QString NormalizeLineBreaks(const QString& text);

// The length of normalized text once stored, where each line break is CR LF.
int StoredLength(const QString& normalized);

// The longest start of normalized text whose stored length fits into room. A line break or a
// surrogate pair that would only half fit is left out whole.
QString CutToFitStored(const QString& normalized, int room);

}  // namespace tarnel::controls
