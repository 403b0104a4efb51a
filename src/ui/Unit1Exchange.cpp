// File > Export and File > Import: macros to and from a macro exchange file, all 120 or the
// pages chosen out, and all 120 or those the file holds in.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/ExceptionGuard.h"
#include "controls/Modal.h"
#include "discovery/Discovery.h"
#include "discovery/SystemFacade.h"
#include "ui/CharacterEdit.h"
#include "ui/Codec.h"
#include "ui/PagesUnit.h"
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
    // After the designed items; the submenus are enabled with a file open, and these with them.
    Pages1 = ui_->Export1->addAction("&Pages...");
    Pages1->setObjectName("Pages1");
    controls::GuardedConnect(Pages1, &QAction::triggered, this, [this] { Pages1Click(); });
    MacrosintheFile2 = ui_->Import1->addAction("&Macros in the File");
    MacrosintheFile2->setObjectName("MacrosintheFile2");
    controls::GuardedConnect(MacrosintheFile2, &QAction::triggered, this,
                             [this] { MacrosintheFile2Click(); });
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

std::optional<std::string> TForm1::ExportMacroFile(const QString& proposedName,
                                                   std::span<const int> indexes) {
    // Proposed every time, also after an export under another name.
    SaveDialog1.FileName = proposedName;
    SaveDialog1.InitialDir = ExchangeFolder();
    if (!SaveDialog1.Execute(this)) {
        return std::nullopt;
    }
    const std::string path = ToPath(SaveDialog1.FileName);
    Opts->ExportMacros(path, indexes);
    // Only a folder that took the file: one that refused it is no place to start the next time.
    RememberExchangeFolder(
        QDir::toNativeSeparators(QFileInfo(SaveDialog1.FileName).absolutePath()));
    return path;
}

void TForm1::AllMacros1Click() {
    std::array<int, TTarnels::kMacroCount> all{};
    std::iota(all.begin(), all.end(), 0);
    if (const auto path = ExportMacroFile("tarnel-macros.tnm", all)) {
        ShowStatus(QString("Exported %1 macros to %2")
                       .arg(TTarnels::kMacroCount)
                       .arg(FromFullPath(*path)));
    }
}

void TForm1::Pages1Click() {
    TPagesBox box(
        std::clamp(macros_.Selected(), 0, TTarnels::kMacroCount - 1) / TMacroOrder::kPageSize,
        this);
    if (controls::RunModal(box) != QDialog::Accepted || box.Pages().empty()) {
        return;
    }
    const std::vector<int> pages = box.Pages();
    std::vector<int> indexes;
    QStringList numbers;
    for (const int page : pages) {
        for (int button = 0; button < TMacroOrder::kPageSize; ++button) {
            indexes.push_back(page * TMacroOrder::kPageSize + button);
        }
        numbers << QString::number(page + 1);
    }
    // A name of its own, so that a page's file is not taken for one of all the macros.
    const QString proposed = QString("tarnel-%1-%2.tnm")
                                 .arg(pages.size() == 1 ? "page" : "pages")
                                 .arg(numbers.join('-'));
    const auto path = ExportMacroFile(proposed, indexes);
    if (!path) {
        return;
    }
    const QString last = numbers.takeLast();
    const QString named =
        numbers.isEmpty() ? "page " + last : "pages " + numbers.join(", ") + " and " + last;
    ShowStatus(QString("Exported %1 macros (%2) to %3")
                   .arg(static_cast<int>(indexes.size()))
                   .arg(named)
                   .arg(FromFullPath(*path)));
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

void TForm1::MacrosintheFile2Click() {
    OpenDialog1.FileName.clear();
    OpenDialog1.InitialDir = ExchangeFolder();
    if (!OpenDialog1.Execute(this) || !discovery::FileExists(ToPath(OpenDialog1.FileName))) {
        return;
    }
    const std::string path = ToPath(OpenDialog1.FileName);
    std::vector<int> held;
    Push(TCharacterEdit::Make(*Opts, "Import Macros in the File", [&] {
        // Held back until the first imported macro is known: the editor shows it as imported.
        const TTarnels::ChangeBatch batch(*Opts);
        held = Opts->ImportHeldMacros(path);
        if (!held.empty()) {
            nextShown_ = MacroEditor::Shown{.Index = held.front()};
        }
    }));
    RememberExchangeFolder(
        QDir::toNativeSeparators(QFileInfo(OpenDialog1.FileName).absolutePath()));
    const QString file = FromFullPath(path);
    const int count = static_cast<int>(held.size());
    const int others = TTarnels::kMacroCount - count;
    if (count == 0) {
        ShowStatus(
            QString("Imported no macros from %1; all %2 are as they were").arg(file).arg(others));
    } else if (others == 0) {
        ShowStatus(QString("Imported %1 macros from %2").arg(count).arg(file));
    } else {
        ShowStatus(QString("Imported %1 %2 from %3; the other %4 %5 as %6 %7")
                       .arg(count)
                       .arg(count == 1 ? "macro" : "macros")
                       .arg(file)
                       .arg(others)
                       .arg(others == 1 ? "is" : "are")
                       .arg(others == 1 ? "it" : "they")
                       .arg(others == 1 ? "was" : "were"));
    }
}

}  // namespace tarnel::ui
