/*
 * Runs file dialogs and information boxes, each of which a test can answer through a function kept
 * in this file's static state. Execute and ShowInformation look for such a function first and open
 * a real Qt dialog only when none is set. Setting an empty function brings the real dialogs back.
 */
#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tarnel::ui {

namespace {
testing::FileDialogAnswer fileDialogAnswer;
testing::InformationSink informationSink;

// "Description|pattern" to Qt's "Description (pattern)".
QString QtFilter(const QString& filter) {
    // Splits at the first bar: "Text file|*.txt" becomes "Text file (*.txt)". Without a bar the
    // filter is passed on unchanged.
    const qsizetype bar = filter.indexOf('|');
    if (bar < 0) {
        return filter;
    }
    return filter.left(bar) + " (" + filter.mid(bar + 1) + ")";
}
}  // namespace

void testing::SetFileDialogAnswer(FileDialogAnswer answer) {
    fileDialogAnswer = std::move(answer);
}

void testing::SetInformationSink(InformationSink sink) {
    informationSink = std::move(sink);
}

bool FileDialog::Execute(QWidget* parent) {
    // Stays empty on Cancel, from the real dialog and the test function alike.
    std::optional<QString> chosen;
    if (fileDialogAnswer) {
        chosen = fileDialogAnswer(*this);
    } else {
        QFileDialog dialog(parent, Title, InitialDir, QtFilter(Filter));
        dialog.setAcceptMode(ForSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setDefaultSuffix(DefaultExt);
        // Export writes into an existing exchange file without asking, as its keys merge.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, ForSave);
        dialog.setSizeGripEnabled(Resizable);
        if (!FileName.isEmpty()) {
            dialog.selectFile(FileName);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
        }
    }
    if (!chosen) {
        // FileName keeps its earlier value here, and the next Execute preselects it if it isn't
        // empty.
        return false;
    }
    FileName = *chosen;
    return true;
}

void ShowInformation(QWidget* parent, const QString& caption, const QString& text) {
    if (informationSink) {
        informationSink(caption, text);
        return;
    }
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

}  // namespace tarnel::ui
