// Edit > Organize Macros: the macros moved to other numbers, their hotkeys following them.
#include <QStatusBar>

#include "controls/ExceptionGuard.h"
#include "controls/Modal.h"
#include "model/MacroOrder.h"
#include "ui/CharacterEdit.h"
#include "ui/OrganizeUnit.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

namespace {

// "Moved 3 macros; 5 hotkeys follow"
QString MovedText(int macros, int hotKeys) {
    const QString follow = hotKeys == 1   ? QString("1 hotkey follows")
                           : hotKeys == 0 ? QString("no hotkeys follow")
                                          : QString("%1 hotkeys follow").arg(hotKeys);
    return QString("Moved %1 macros; ").arg(macros) + follow;
}

}  // namespace

void TForm1::ConnectOrganizeHandlers() {
    controls::GuardedConnect(ui_->OrganizeMacros1, &QAction::triggered, this,
                             [this] { OrganizeMacros1Click(); });
}

void TForm1::OrganizeMacros1Click() {
    const int shown = ui_->SpinEdit1->Value() - 1;
    TOrganizeBox box(*Opts, shown, this);
    if (controls::RunModal(box) != QDialog::Accepted) {
        return;
    }
    if (box.ChosenMacro()) {
        // As Edit > Macros picks a macro.
        ui_->SpinEdit1->SetValue(*box.ChosenMacro() + 1);
        return;
    }
    const TMacroOrder& order = box.Order();
    if (order.MovedCount() == 0) {
        return;
    }
    const int hotKeys = order.HotKeysFollowing(*Opts);
    // The editor follows the macro it showed to its new number. What was typed into its
    // fields and not kept yet stays there, so Keep Macro stores it into the same macro.
    const bool inRange = shown >= 0 && shown < TTarnels::kMacroCount;
    nextShown_ =
        MacroEditor::Shown{.Index = inRange ? order.IndexOf(shown) : shown, .Before = &shown_};
    Push(TCharacterEdit::Moves(*Opts, "Organize Macros", order));
    ShowStatus(MovedText(order.MovedCount(), hotKeys));
}

}  // namespace tarnel::ui
