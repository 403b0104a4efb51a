#include "controls/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <utility>

namespace tarnel::controls {

namespace {

FileDialogAnswer& Answer() {
    static FileDialogAnswer answer;
    return answer;
}

InformationSink& Sink() {
    static InformationSink sink;
    return sink;
}

}  // namespace

QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    if (parts.size() % 2 != 0 && !parts.constLast().isEmpty()) {
        filters.append(parts.constLast());
    }
    return filters;
}

FileDialogAnswer SetFileDialogAnswer(FileDialogAnswer answer) {
    return std::exchange(Answer(), std::move(answer));
}

InformationSink SetInformationSink(InformationSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

bool FileDialog::Execute(QWidget* parent) {
    std::optional<QString> chosen;
    if (Answer()) {
        chosen = Answer()(*this);
    } else {
        QFileDialog dialog(parent, Title, InitialDir);
        dialog.setNameFilters(QtNameFilters(Filter));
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
        return false;
    }
    FileName = *chosen;
    return true;
}

void ShowInformation(QWidget* parent, const QString& caption, const QString& text) {
    if (Sink()) {
        Sink()(caption, text);
        return;
    }
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

}  // namespace tarnel::controls
