// The editors of the main window: macros and their colour, hotkeys, skills, the inspection text
// and the Edit commands.
#include <QApplication>
#include <QMenu>
#include <QUndoStack>

#include "controls/EditCommands.h"
#include "controls/ExceptionGuard.h"
#include "controls/Popup.h"
#include "controls/RadioItems.h"
#include "controls/Tag.h"
#include "ui/CharacterEdit.h"
#include "ui/Codec.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

namespace {

using controls::GuardedConnect;
using controls::Tag;

}  // namespace

void TForm1::ConnectEditorHandlers() {
    GuardedConnect(Undo1, &QAction::triggered, this, [this] { Undo1Click(); });
    GuardedConnect(Redo1, &QAction::triggered, this, [this] { Redo1Click(); });
    // Each item names the step it takes back or makes again, and is enabled only with one.
    connect(history_, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
    connect(history_, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
    // The history empties as the window goes: these reach only the items, never the window.
    connect(history_, &QUndoStack::undoTextChanged, Undo1, [item = Undo1](const QString& text) {
        item->setText(text.isEmpty() ? QString("&Undo") : "&Undo " + text);
    });
    connect(history_, &QUndoStack::redoTextChanged, Redo1, [item = Redo1](const QString& text) {
        item->setText(text.isEmpty() ? QString("&Redo") : "&Redo " + text);
    });
    // Typing in the memo is one step until the memo loses the keyboard. The focus moves as the
    // window's controls go, after the window itself has gone: its destructor disconnects this.
    focusChanged_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
            if (old == ui_->Memo1) {
                ++typingStretch_;
            }
        });
    GuardedConnect(ui_->KeepMacro, &QAction::triggered, this, [this] { KeepMacroClick(); });
    GuardedConnect(ui_->KeepInspection1, &QAction::triggered, this,
                   [this] { KeepInspection1Click(); });
    GuardedConnect(ui_->ColorButton, &QToolButton::clicked, this, [this] { ColorButtonClick(); });
    for (controls::SpeedButton* button : hotKeyButtons_) {
        GuardedConnect(button, &QToolButton::clicked, this, [this, button] { HKDropDown(button); });
    }
    for (controls::SpeedButton* button : skillButtons_) {
        GuardedConnect(button, &QToolButton::clicked, this, [this, button] { CKDropDown(button); });
    }
    GuardedConnect(ui_->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // A slot's drop-down keys press its button, so a pick from the keyboard takes the mouse's way.
    for (int i = 0; i < kHotKeysPerPage; ++i) {
        connect(hotKeyFields_[i], &controls::Edit::DropDownRequested, hotKeyButtons_[i],
                &QToolButton::click);
    }
    for (int slot = 0; slot < TTarnels::kSkillCount; ++slot) {
        connect(skillFields_[slot], &controls::Edit::DropDownRequested, skillButtons_[slot],
                &QToolButton::click);
    }
    const std::pair<QAction*, void (controls::EditCommands::*)()> commands[] = {
        {ui_->Cut1, &controls::EditCommands::CutToClipboard},
        {ui_->Copy1, &controls::EditCommands::CopyToClipboard},
        {ui_->Paste1, &controls::EditCommands::PasteFromClipboard},
        {ui_->Delete1, &controls::EditCommands::ClearSelection},
        {ui_->SelectAll1, &controls::EditCommands::SelectAll},
    };
    for (const auto& [item, action] : commands) {
        GuardedConnect(item, &QAction::triggered, this,
                       [this, action] { ApplyToFocusedField(action); });
    }
}

// ---- Macros ----

void TForm1::BuildMacroMenus() {
    BuildPopupMenus();
    macros_.BuildItems(*Opts, editMacroPages_, hotKeyMacroPages_,
                       [this](QAction* editItem, QAction* hotKeyItem) {
                           GuardedConnect(editItem, &QAction::triggered, this,
                                          [this, editItem] { MacroMenuClick(editItem); });
                           GuardedConnect(hotKeyItem, &QAction::triggered, this,
                                          [this, hotKeyItem] { HKMenuClick(hotKeyItem); });
                       });
}

void TForm1::FreeMacroMenus() {
    EnableFileCommands(false);
    macros_.FreeItems();
}

void TForm1::SpinEdit1Change() {
    if (Opts) {
        macros_.ShowSelected(*Opts);
    }
}

void TForm1::KeepMacroClick() {
    const TMacro macro = macros_.Typed();
    const int index = macros_.Selected();
    Push(TCharacterEdit::Make(*Opts, QString("Keep Macro %1").arg(index + 1),
                              [&] { Opts->SetMacro(index, macro); }));
    ShowStatus(QString("Macro %1 kept").arg(index + 1));
}

void TForm1::MacroMenuClick(QAction* sender) {
    ui_->SpinEdit1->SetValue(static_cast<int>(Tag(sender)) + 1);
}

// ---- Colour palette ----

void TForm1::ShowMacroColor(int index) {
    macros_.ShowColor(index);
}

void TForm1::ColorButtonClick() {
    controls::PopupAt(PaletteMenu(),
                      ui_->ColorButton->mapToGlobal(QPoint(0, ui_->ColorButton->height())));
}

void TForm1::PopupMenu3Popup() {
    macros_.MarkColor();
}

void TForm1::ColorClick(QAction* sender) {
    macros_.PickColor(sender);
}

// ---- Hotkeys and skills ----

void TForm1::ShowHotKeyPage(int page) {
    hotKeys_.Show(page * kHotKeysPerPage);
}

void TForm1::SpinEdit3Change() {
    ShowHotKeyPage(ui_->SpinEdit3->Value() - 1);
}

void TForm1::HKDropDown(QWidget* sender) {
    hotKeys_.DropDown(sender);
}

void TForm1::PopupMenu1Popup() {
    hotKeys_.MarkCode();
}

void TForm1::HKMenuClick(QAction* sender) {
    hotKeys_.Pick(sender);
}

void TForm1::ShowSkills() {
    skills_.Show(0);
}

void TForm1::CKDropDown(QWidget* sender) {
    skills_.DropDown(sender);
}

void TForm1::PopupMenu2Popup() {
    skills_.MarkCode();
}

void TForm1::CKMenuClick(QAction* sender) {
    skills_.Pick(sender);
}

void TForm1::SpeedButton1Click() {
    // The hidden button's click: the window never shows or enables the button, and gives it
    // nothing to do.
}

// ---- Inspection text and Edit commands ----

void TForm1::Memo1Change() {
    // The memo showing the model's own text stores nothing, so that the bytes the field holds
    // after its text stay as they were read.
    const std::string text = ToAnsi(ui_->Memo1->Text());
    if (text != Opts->GetInspection()) {
        Push(TCharacterEdit::Make(
            *Opts, "Inspection Text", [&] { Opts->SetInspection(text); }, typingStretch_));
    }
}

void TForm1::KeepInspection1Click() {
    Memo1Change();
    ++typingStretch_;
}

void TForm1::ApplyToFocusedField(void (controls::EditCommands::*action)()) {
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->hasFocus()) {
            if (auto* field = dynamic_cast<controls::EditCommands*>(control)) {
                (field->*action)();
            }
        }
    }
}

}  // namespace tarnel::ui
