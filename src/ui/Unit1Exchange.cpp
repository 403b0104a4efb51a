// File > Export and File > Import: all 120 macros to and from a macro exchange file.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "controls/ExceptionGuard.h"
#include "discovery/Discovery.h"
#include "discovery/SystemFacade.h"
#include "ui/CharacterEdit.h"
#include "ui/Codec.h"
#include "ui/Remembered.h"
#include "ui/StartFolder.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

void TForm1::ConnectExchangeHandlers() {
    controls::GuardedConnect(ui_->AllMacros1, &QAction::triggered, this,
                             [this] { AllMacros1Click(); });
    controls::GuardedConnect(ui_->AllMacros2, &QAction::triggered, this,
                             [this] { AllMacros2Click(); });
}

StartPlaces TForm1::DialogPlaces() const {
    return {
        .GameFolder = discovery::IsFoundGameFolder(gameFolder_) ? FromPath(gameFolder_) : QString(),
        .Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        .Home = QDir::homePath(),
        .ProgramFolder = FromPath(discovery::ProgramFolder())};
}

QString TForm1::ExchangeFolder() const {
    StartPlaces places = DialogPlaces();
    places.LastUsed = RememberedExchangeFolder();
    return DialogStartFolder(places);
}

void TForm1::AllMacros1Click() {
    // Proposed every time, also after an export under another name.
    SaveDialog1.FileName = "tarnel-macros.tnm";
    SaveDialog1.InitialDir = ExchangeFolder();
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    const std::string path = ToPath(SaveDialog1.FileName);
    Opts->ExportMacros(path);
    // Only a folder that took the file: one that refused it is no place to start the next time.
    RememberExchangeFolder(
        QDir::toNativeSeparators(QFileInfo(SaveDialog1.FileName).absolutePath()));
    ShowStatus(
        QString("Exported %1 macros to %2").arg(TTarnels::kMacroCount).arg(FromFullPath(path)));
}

void TForm1::AllMacros2Click() {
    OpenDialog1.FileName.clear();
    OpenDialog1.InitialDir = ExchangeFolder();
    if (OpenDialog1.Execute(this) && discovery::FileExists(ToPath(OpenDialog1.FileName))) {
        ImportMacroFile(ToPath(OpenDialog1.FileName));
        RememberExchangeFolder(
            QDir::toNativeSeparators(QFileInfo(OpenDialog1.FileName).absolutePath()));
        return;
    }
    // Also after a cancel: the editor shows macro 1 as the model holds it.
    ShowModel({.Index = 0});
}

void TForm1::ImportMacroFile(const std::string& path) {
    int held = 0;
    // Macro 1 shows as imported, also where the selector named it already.
    nextShown_ = MacroEditor::Shown{.Index = 0};
    Push(TCharacterEdit::Make(*Opts, "Import", [&] { held = Opts->ImportMacros(path); }));
    const QString file = FromFullPath(path);
    if (held == TTarnels::kMacroCount) {
        ShowStatus(QString("Imported %1 macros from %2").arg(held).arg(file));
        return;
    }
    // Every macro was replaced, but a file of a few is easily taken for one that added them:
    // the player is told what became of the rest.
    const int emptied = TTarnels::kMacroCount - held;
    if (held == 0) {
        ShowStatus(
            QString("Imported no macros from %1; all %2 are now empty").arg(file).arg(emptied));
        return;
    }
    ShowStatus(QString("Imported %1 %2 from %3; the %4 it does not hold %5 now empty")
                   .arg(held)
                   .arg(held == 1 ? "macro" : "macros")
                   .arg(file)
                   .arg(emptied)
                   .arg(emptied == 1 ? "is" : "are"));
}

}  // namespace tarnel::ui
