#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "SeamGuard.h"
#include "TestFiles.h"
#include "WindowProbe.h"
#include "controls/Dialogs.h"
#include "controls/Popup.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tarnel::ui::test {

using tarnel::test::Bytes;

// A main window started in a game folder of its own (the current folder, as without the game's
// registry key), with the program's folder elsewhere, and every dialog and message box answered
// or recorded instead of shown.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window, running its start-up, then the About box makeAboutBox makes.
    TForm1& Start(const TForm1::AboutBoxFactory& makeAboutBox = {});
    // The game folder's file name, written with image.
    std::string WriteCharacter(const std::string& name, const Bytes& image);
    void WriteServerNames(const std::string& text);
    // The File > Open entry with this caption.
    QAction* Entry(const QString& caption);
    void Open(const QString& caption) { Entry(caption)->trigger(); }
    // The window's controls, and what the tests read of its state.
    Ui::TForm1& Form() { return Probe().Form(); }
    TForm1Probe Probe() { return TForm1Probe(*form_); }
    TForm1& Window() { return *form_; }

    tarnel::test::TempDir game;
    tarnel::test::TempDir program;
    QStringList errors;           // messages the default exception handler showed
    QStringList errorReasons;     // the reason shown below each, empty where it had none
    QStringList information;      // "caption|text" of information boxes
    QStringList warnings;         // "caption|text" of warning boxes
    QStringList questions;        // "caption|text" of questions asked
    QStringList questionDetails;  // the details of each, empty where it had none
    bool answerYes = true;        // the answer to each question
    std::vector<std::string> dialogTitles;
    std::vector<FileDialog> dialogs;      // each file dialog as it was about to run
    std::optional<QString> dialogAnswer;  // what the next file dialog returns
    // Works each dialog the window runs modally (File > Copy from Character) and returns its
    // result; unset, the dialog is cancelled.
    std::function<int(QDialog& dialog)> workDialog;
    QStringList modalTitles;  // the title of each dialog run modally

    // Picks from each popup menu as chooser does, instead of opening it, until the test ends;
    // an empty chooser opens the real menu again.
    void ChoosePopupItems(controls::PopupChooser chooser) {
        seams_.Set(&controls::SetPopupChooser, std::move(chooser));
    }

  private:
    tarnel::test::SeamGuard seams_;  // every seam the window's tests set, put back at the end
    std::unique_ptr<TForm1> form_;
};

// Shows a window or dialog and waits until it is active, as the player has it, so that focus,
// keys and shortcuts reach it; false when it never became active.
[[nodiscard]] bool ShowActive(QWidget& window);
// Shows a window and waits until it has the keyboard itself. Qt counts a window whose owner is
// active as active, so ShowActive would not wait for a dialog.
[[nodiscard]] bool Activate(QWidget& window);

// Presses each key at the control that has the focus, as a player would, and lets a button
// that an accelerator pressed finish its click.
void PressAtFocus(const std::vector<QKeyCombination>& keys);

// A record with recognisable content everywhere.
Bytes SampleImage();

// The game folder as the window names it when it is the current one.
#ifdef _WIN32
inline const QString kHere = QStringLiteral(".\\");
#else
inline const QString kHere = QStringLiteral("./");
#endif

// A file of the game folder named in full, as the window shows such a path, given the name as
// the window shows it: the game folder is the test's current folder.
inline QString FullPathInGame(const QString& shown) {
    return QDir::toNativeSeparators(
        QString::fromStdString((std::filesystem::current_path() / "").string()) + shown);
}

}  // namespace tarnel::ui::test
