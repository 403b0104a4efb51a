/*
 * Runs the main window in a temporary game folder and turns its dialogs and message boxes into
 * recorded lists and preset answers. SetUp installs the recorders before a window exists, Start
 * then builds the window, and TearDown destroys it before the seams go back. The recorders read
 * the fixture's answer members when they are called, so a test can change an answer between two
 * steps. The free functions prepare a record, activate windows and send keys.
 */
#include "WindowFixture.h"

#include <QApplication>
#include <QTest>

#include "controls/Dialogs.h"
#include "controls/ExceptionGuard.h"
#include "controls/Modal.h"
#include "platform/Paths.h"
#include "ui/Remembered.h"

namespace tarnel::ui::test {

namespace record = tarnel::test::record;

void WindowTest::SetUp() {
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(game.Root());
    seams_.OnRestore([oldFolder] { std::filesystem::current_path(oldFolder); });
    seams_.Set(&files::testing::SetProgramPath, program.File("tarnel"));
    seams_.Set(&controls::SetErrorSink, [this](const QString& message, const QString& reason) {
        errors << message;
        errorReasons << reason;
    });
    seams_.Set(&controls::SetInformationSink, [this](const QString& caption, const QString& text) {
        information << caption + "|" + text;
    });
    seams_.Set(&controls::SetWarningSink, [this](const QString& caption, const QString& text) {
        warnings << caption + "|" + text;
    });
    seams_.Set(&controls::SetQuestionAnswer,
               [this](const QString& caption, const QString& text, const QString& details) {
                   questions << caption + "|" + text;
                   // Added together with the question, so the same index in both lists belongs to
                   // one question.
                   questionDetails << details;
                   return answerYes;
               });
    seams_.Set(&controls::SetFileDialogAnswer, [this](const FileDialog& dialog) {
        dialogTitles.push_back(dialog.Title.toStdString());
        dialogs.push_back(dialog);
        // The answer is not used up: later file dialogs get the same one until the test changes
        // it.
        return dialogAnswer;
    });
    seams_.Set(&controls::SetModalRunner, [this](QDialog& dialog) {
        modalTitles << dialog.windowTitle();
        return workDialog ? workDialog(dialog) : int{QDialog::Rejected};
    });
    // Each test starts with nothing remembered from an earlier one.
    RememberExchangeFolder({});
    // A test that picks from a popup menu sets its chooser here, to go back with the rest.
    seams_.Set(&controls::SetPopupChooser, controls::PopupChooser());
}

void WindowTest::TearDown() {
    // The window goes first, so whatever it reports while being destroyed still reaches the
    // recorders and not the restored handlers.
    form_.reset();
    seams_.Restore();
}

TForm1& WindowTest::Start(const TForm1::AboutBoxFactory& makeAboutBox) {
    // On a second call the new window is built before the old one is destroyed, and references to
    // the old one then dangle.
    form_ = std::make_unique<TForm1>(makeAboutBox);
    return *form_;
}

std::string WindowTest::WriteCharacter(const std::string& name, const Bytes& image) {
    tarnel::test::WriteBytes(game.File(name), image);
    return game.File(name);
}

void WindowTest::WriteServerNames(const std::string& text) {
    tarnel::test::WriteText(program.File("EQServerNames.ini"), text);
}

QAction* WindowTest::Entry(const QString& caption) {
    auto* entries = form_->findChild<QMenu*>("OpenEntries");
    if (entries != nullptr) {
        emit entries->aboutToShow();  // the entries are made when the submenu is shown
        for (QAction* entry : entries->actions()) {
            if (entry->text() == caption) {
                return entry;
            }
        }
    }
    // This marks the test failed but does not stop it, so callers such as Open still need an
    // action they can trigger; the one returned has nothing connected to it.
    ADD_FAILURE() << "no File > Open entry " << caption.toStdString();
    static QAction none;
    return &none;
}

Bytes SampleImage() {
    Bytes image = tarnel::test::PatternImage();
    // Readable texts where the editors show them.
    const std::string inspection = "Hello there";
    std::copy(inspection.begin(), inspection.end(), image.begin() + record::kInspection.offset);
    // The copy brings no terminator. The 11 letters fill offsets +0 to +10, and the zero at +11
    // ends the text before the pattern resumes.
    image[record::kInspection.offset + inspection.size()] = 0;
    return image;
}

bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

bool Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

void PressAtFocus(const std::vector<QKeyCombination>& keys) {
    for (const QKeyCombination key : keys) {
        // Looked up again for each key, since the key before may have moved the focus.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        if (key.keyboardModifiers() & Qt::AltModifier) {
            QTest::qWait(150);  // an accelerator's click is animated
        }
    }
}

}  // namespace tarnel::ui::test
