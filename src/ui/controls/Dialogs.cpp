#include "controls/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <utility>

#include "controls/SystemFileDialog.h"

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

// Shows a message's text laid out by MessageLines while Ctrl+C copies it as written: the
// marks that steer the breaks are no part of a path pasted elsewhere.
class CopiedAsWritten : public QObject {
  public:
    CopiedAsWritten(QMessageBox& box, QString text) : box_(box), text_(std::move(text)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = box_.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (watched != &box_ || label == nullptr || event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            return false;
        }
        const QString shown = label->text();
        label->setText(text_);
        static_cast<QObject&>(box_).event(event);  // the box's own copy, of the text as written
        label->setText(shown);
        return true;
    }

  private:
    QMessageBox& box_;
    const QString text_;
};

// A box with an OK button, or its text handed to the sink a test has set.
void ShowOkBox(const InformationSink& sink, QMessageBox::Icon icon, QWidget* parent,
               const QString& caption, const QString& text) {
    if (sink) {
        sink(caption, text);
        return;
    }
    QMessageBox box(icon, caption, MessageLines(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    CopiedAsWritten copied(box, text);
    box.installEventFilter(&copied);
    box.exec();
}

// The window that opened a dialog is active again when it closes, with the keyboard where it
// was: a system's dialog does not always hand the activation back (Wine's does not), and keys
// would go nowhere until the player clicked the window.
class ActivationKept {
  public:
    explicit ActivationKept(QWidget* parent)
        : window_(parent != nullptr ? parent->window() : nullptr),
          focus_(QApplication::focusWidget()) {}
    ~ActivationKept() {
        if (window_ == nullptr || !window_->isVisible()) {
            return;
        }
        window_->activateWindow();
        if (focus_ != nullptr && focus_->window() == window_) {
            focus_->setFocus(Qt::OtherFocusReason);
        }
    }
    ActivationKept(const ActivationKept&) = delete;
    ActivationKept& operator=(const ActivationKept&) = delete;

  private:
    const QPointer<QWidget> window_;
    const QPointer<QWidget> focus_;
};

// Holds a file dialog to its size when it shows as Qt's own. Whether the system has a dialog of
// its own is known only as the dialog shows: only Qt's own has its widgets then.
class FixedSizeWhenQtsOwn : public QObject {
  public:
    explicit FixedSizeWhenQtsOwn(QFileDialog& dialog) : dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent before the window reaches the screen, so it never shows at another size.
        if (watched == &dialog_ && event->type() == QEvent::Show && dialog_.layout() != nullptr &&
            !dialog_.testAttribute(Qt::WA_DontShowOnScreen)) {
            dialog_.setFixedSize(dialog_.sizeHint());
        }
        return false;
    }

  private:
    QFileDialog& dialog_;
};

}  // namespace

QString MessageLines(const QString& text) {
    constexpr QChar kBreakHere(0x200B);    // zero width space
    constexpr QChar kNoBreakHere(0x2060);  // word joiner
    constexpr QChar kNoBreakSpace(0x00A0);
    const auto separator = [](QChar c) { return c == u'\\' || c == u'/'; };
    QString shown;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'"') {
            quoted = !quoted;
        }
        if (quoted && c == u' ') {
            shown += kNoBreakSpace;  // a blank in a quoted path is no place to break
            continue;
        }
        shown += c;
        if (separator(c) && !next.isNull() && !separator(next) && next != u'"') {
            shown += kBreakHere;
        } else if (!separator(c) && separator(next) && c != u' ') {
            shown += kNoBreakHere;  // as after the drive's colon, which lines break after
        }
    }
    return shown;
}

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

std::vector<SystemFileType> SystemFileTypes(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    std::vector<SystemFileType> types;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (i + 1 == parts.size() && parts[i].isEmpty()) {
            break;
        }
        const QStringList patterns = i + 1 < parts.size()
                                         ? parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                         : QStringList();
        if (patterns.isEmpty()) {
            types.push_back({parts[i], QStringLiteral("*")});
            continue;
        }
        const bool extensions = patterns.constFirst().startsWith(QLatin1String("*."));
        types.push_back({extensions ? parts[i] + QStringLiteral(" (") +
                                          patterns.join(QLatin1Char(' ')) + QLatin1Char(')')
                                    : parts[i],
                         patterns.join(QLatin1Char(';'))});
    }
    return types;
}

FileDialogAnswer SetFileDialogAnswer(FileDialogAnswer answer) {
    return std::exchange(Answer(), std::move(answer));
}

InformationSink SetInformationSink(InformationSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

bool FileDialog::Execute(QWidget* parent) {
    const ActivationKept activation(parent);
    std::optional<QString> chosen;
    if (Answer()) {
        chosen = Answer()(*this);
    } else if (const SystemDialogRun system = RunSystemFileDialog(*this, parent); system.Shown) {
        chosen = system.Chosen;
    } else {
        QFileDialog dialog(parent, Title, InitialDir);
        dialog.setNameFilters(QtNameFilters(Filter));
        dialog.setAcceptMode(ForSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setDefaultSuffix(DefaultExt);
        // Export writes into an existing exchange file without asking, as its keys merge.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, ForSave);
        dialog.setSizeGripEnabled(Resizable);
        // The system's own dialog, where it has one, as for every file command: it keeps its
        // frame to itself. Qt's own, where the system has none, can be held to one size.
        FixedSizeWhenQtsOwn fixed(dialog);
        if (!Resizable) {
            dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
            dialog.installEventFilter(&fixed);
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
    ShowOkBox(Sink(), QMessageBox::Information, parent, caption, text);
}

InformationSink SetWarningSink(InformationSink sink) {
    return std::exchange(WarningSink(), std::move(sink));
}

void ShowWarning(QWidget* parent, const QString& caption, const QString& text) {
    ShowOkBox(WarningSink(), QMessageBox::Warning, parent, caption, text);
}

QuestionAnswer SetQuestionAnswer(QuestionAnswer answer) {
    return std::exchange(Question(), std::move(answer));
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text,
              const QString& details) {
    if (Question()) {
        return Question()(caption, text, details);
    }
    // As QMessageBox::question builds its box, which has no place for details.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    box.setDetailedText(details);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace tarnel::controls
