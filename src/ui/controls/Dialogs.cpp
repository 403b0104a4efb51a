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

InformationSink& WarningSink() {
    static InformationSink sink;
    return sink;
}

QuestionAnswer& Question() {
    static QuestionAnswer answer;
    return answer;
}

using MessageBox = QMessageBox::StandardButton (*)(QWidget*, const QString&, const QString&,
                                                   QMessageBox::StandardButtons,
                                                   QMessageBox::StandardButton);

// A box with an OK button, or its text handed to the sink a test has set.
void ShowOkBox(const InformationSink& sink, MessageBox box, QWidget* parent, const QString& caption,
               const QString& text) {
    if (sink) {
        sink(caption, text);
        return;
    }
    box(parent, caption, text, QMessageBox::Ok, QMessageBox::NoButton);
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
        if (!Resizable) {
            // A system's own dialog keeps its frame to itself; Qt's own can be held to one size.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
            dialog.setFixedSize(dialog.sizeHint());
        }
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
    ShowOkBox(Sink(), &QMessageBox::information, parent, caption, text);
}

InformationSink SetWarningSink(InformationSink sink) {
    return std::exchange(WarningSink(), std::move(sink));
}

void ShowWarning(QWidget* parent, const QString& caption, const QString& text) {
    ShowOkBox(WarningSink(), &QMessageBox::warning, parent, caption, text);
}

QuestionAnswer SetQuestionAnswer(QuestionAnswer answer) {
    return std::exchange(Question(), std::move(answer));
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
    if (Question()) {
        return Question()(caption, text);
    }
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace tarnel::controls
