// File > Export and File > Import: all 120 macros to and from a macro exchange file.
#include "controls/ExceptionGuard.h"
#include "discovery/SystemFacade.h"
#include "ui/Codec.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

void TForm1::ConnectExchangeHandlers() {
    controls::GuardedConnect(ui_->AllMacros1, &QAction::triggered, this,
                             [this] { AllMacros1Click(); });
    controls::GuardedConnect(ui_->AllMacros2, &QAction::triggered, this,
                             [this] { AllMacros2Click(); });
}

void TForm1::AllMacros1Click() {
    // Proposed every time, also after an export under another name.
    SaveDialog1.FileName = "tarnel-macros.tnm";
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    const std::string path = ToPath(SaveDialog1.FileName);
    Opts->ExportMacros(path);
    ShowStatus(
        QString("Exported %1 macros to %2").arg(TTarnels::kMacroCount).arg(FromFullPath(path)));
}

void TForm1::AllMacros2Click() {
    OpenDialog1.FileName.clear();
    if (OpenDialog1.Execute(this) && discovery::FileExists(ToPath(OpenDialog1.FileName))) {
        ImportMacroFile(ToPath(OpenDialog1.FileName));
        return;
    }
    // Also after a cancel: the editor shows macro 1 as the model holds it.
    ui_->SpinEdit1->SetValue(1);
    SpinEdit1Change();
}

void TForm1::ImportMacroFile(const std::string& path) {
    Opts->ImportMacros(path);
    RenameMacroItems();
    ui_->SpinEdit1->SetValue(1);
    SpinEdit1Change();
    ShowStatus(
        QString("Imported %1 macros from %2").arg(TTarnels::kMacroCount).arg(FromFullPath(path)));
}

void TForm1::RenameMacroItems() {
    for (int i = 0; i < TTarnels::kMacroCount; ++i) {
        const QString caption = MacroCaption(Opts->GetMacro(i).Label);
        MacroItems[i]->setText(caption);
        MacroItems[TTarnels::kMacroCount + i]->setText(caption);
    }
}

}  // namespace tarnel::ui
