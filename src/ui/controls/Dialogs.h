#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tarnel::controls {

// A file dialog kept as a component of the window: its settings persist between runs, like
// the initial folder that start-up sets once. Every member has an initializer, so that a dialog
// names only what it sets.
struct FileDialog {
    QString Title{};
    QString Filter{};  // "Description|pattern" pairs, see QtNameFilters
    QString DefaultExt{};
    QString InitialDir{};
    QString FileName{};
    bool ForSave = false;
    bool MustExist = false;  // folder and file must exist
    // False holds Qt's own dialog to one size; the system's own, used where there is one, can
    // always be resized.
    bool Resizable = true;

    // Shows the dialog modally: the system's own where there is one (on Windows), else Qt's. On
    // OK sets FileName to the chosen path and returns true. Either way parent's window is active
    // again afterwards, with the keyboard focus where it was. What Qt's dialog keeps of its
    // recent folders goes to the store that every Qt program shares (the settings of
    // "QtProject"); that store is Qt's, and left to it.
    bool Execute(QWidget* parent);
};

// A filter written as "Description|pattern", more pairs following after further bars, and
// several patterns of one pair separated by ';', as Qt's name filters: "Description (pattern)",
// one per pair, patterns separated by spaces. A description without a pattern stays as it is.
QStringList QtNameFilters(const QString& filter);

// One file type of a filter as the system's own dialog lists it: its name, and its patterns
// separated by ';'.
struct SystemFileType {
    QString Name;
    QString Patterns;
};

// The "Description|pattern" pairs of a filter as the system's dialog lists them, named as Qt
// named them there: the description with its patterns, as in QtNameFilters, where they are plain
// extensions; otherwise the description alone, since the system adds such patterns itself. A
// description without a pattern lists every file.
std::vector<SystemFileType> SystemFileTypes(const QString& filter);

// Receives each file dialog about to run instead of showing it; returns the chosen path, or
// nothing for Cancel.
using FileDialogAnswer = std::function<std::optional<QString>(const FileDialog& dialog)>;

// Replaces the answer and returns the one before; an empty answer shows the dialog again.
FileDialogAnswer SetFileDialogAnswer(FileDialogAnswer answer);

// A message's text as its box shows it: a path in it breaks across lines only after a separator,
// never after a drive's colon or at a blank inside quotes (invisible marks say so), where Qt
// would otherwise break a line.
QString MessageLines(const QString& text);

// A modal information box with an OK button. Its text is shown by MessageLines; Ctrl+C copies
// it as written.
void ShowInformation(QWidget* parent, const QString& caption, const QString& text);

// Receives each information box instead of showing it.
using InformationSink = std::function<void(const QString& caption, const QString& text)>;

// Replaces the sink and returns the one before; an empty sink shows the box again.
InformationSink SetInformationSink(InformationSink sink);

// A modal warning box with an OK button: it stays until the user dismisses it.
void ShowWarning(QWidget* parent, const QString& caption, const QString& text);

// Receives each warning box instead of showing it; an empty sink shows the box again.
InformationSink SetWarningSink(InformationSink sink);

// A modal question with the buttons Yes and No, No the default; true for Yes. Details, when
// given, are plain lines the box shows on request (Show Details...), below the question.
bool AskYesNo(QWidget* parent, const QString& caption, const QString& text,
              const QString& details = {});

// Answers each question instead of showing it: true for Yes. Details is empty where the
// question has none.
using QuestionAnswer =
    std::function<bool(const QString& caption, const QString& text, const QString& details)>;

// Replaces the answer and returns the one before; an empty answer shows the question again.
QuestionAnswer SetQuestionAnswer(QuestionAnswer answer);

}  // namespace tarnel::controls
