#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tarnel::ui {

// A file dialog kept as a component of the window: its settings persist between runs, like
// the initial folder that start-up sets once.
struct FileDialog {
    QString Title;
    QString Filter;  // "Description|pattern"
    QString DefaultExt;
    QString InitialDir;
    QString FileName;
    bool ForSave = false;
    bool MustExist = false;  // folder and file must exist
    bool Resizable = true;

    // Shows the dialog modally. On OK sets FileName to the chosen path and returns true.
    bool Execute(QWidget* parent);
};

// A modal information box with an OK button.
void ShowInformation(QWidget* parent, const QString& caption, const QString& text);

// Seams for tests: answer dialogs without showing them.
namespace testing {
// Receives each dialog about to run; returns the chosen path, or nothing for Cancel.
using FileDialogAnswer = std::function<std::optional<QString>(const FileDialog&)>;
void SetFileDialogAnswer(FileDialogAnswer answer);
using InformationSink = std::function<void(const QString& caption, const QString& text)>;
void SetInformationSink(InformationSink sink);
}  // namespace testing

}  // namespace tarnel::ui
