// The editors of the main window: macros and their colour, hotkeys, skills, the inspection text
// and the Edit commands.
#include <QMenu>

#include "controls/EditCommands.h"
#include "controls/ExceptionGuard.h"
#include "controls/Popup.h"
#include "controls/RadioItems.h"
#include "controls/Tag.h"
#include "ui/Codec.h"
#include "ui/Palette.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui {

namespace {

using controls::GuardedConnect;
using controls::SetTag;
using controls::Tag;

}  // namespace

void TForm1::ConnectEditorHandlers() {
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

QString TForm1::MacroCaption(const std::string& label) {
    return label.empty() ? QString(kEmptyMacroCaption) : FromAnsi(label);
}

void TForm1::BuildMacroMenus() {
    BuildPopupMenus();
    for (int i = 0; i < TTarnels::kMacroCount; ++i) {
        QMenu* editPage = editMacroPages_[i / TMacroOrder::kPageSize];
        QMenu* hotKeyPage = hotKeyMacroPages_[i / TMacroOrder::kPageSize];
        const QString caption = MacroCaption(Opts->GetMacro(i).Label);
        auto* a = new QAction(caption, editPage);
        auto* b = new QAction(caption, hotKeyPage);
        SetTag(a, i);
        SetTag(b, MacroHotKey(i));
        controls::MakeRadioItem(editPage, a, 1);
        controls::MakeRadioItem(hotKeyPage, b, 1);
        GuardedConnect(a, &QAction::triggered, this, [this, a] { MacroMenuClick(a); });
        GuardedConnect(b, &QAction::triggered, this, [this, b] { HKMenuClick(b); });
        MacroItems[i] = a;
        MacroItems[TTarnels::kMacroCount + i] = b;
        editPage->addAction(a);
        hotKeyPage->addAction(b);
    }
}

void TForm1::FreeMacroMenus() {
    EnableFileCommands(false);
    for (int i = TTarnels::kMacroCount - 1; i >= 0; --i) {
        delete MacroItems[i];
        delete MacroItems[TTarnels::kMacroCount + i];
        MacroItems[i] = nullptr;
        MacroItems[TTarnels::kMacroCount + i] = nullptr;
    }
}

void TForm1::SpinEdit1Change() {
    // A number outside 1..120 typed into the selector leaves the previous macro shown beside it;
    // anything else that goes wrong while showing is swallowed too.
    try {
        if (!Opts) {
            return;
        }
        const int index = ui_->SpinEdit1->Value() - 1;
        if (index < 0 || index >= TTarnels::kMacroCount) {
            return;
        }
        const TMacro macro = Opts->GetMacro(index);
        ui_->Edit6->SetText(FromAnsi(macro.Label));
        for (int k = 0; k < TMacro::kLineCount; ++k) {
            macroLines_[k]->SetText(FromAnsi(macro.Lines[k]));
        }
        SetTag(&PaletteMenu(), macro.Color);
        ShowMacroColor(macro.Color);
    } catch (...) {
    }
}

void TForm1::KeepMacroClick() {
    TMacro macro;
    macro.Label = ToAnsi(ui_->Edit6->text()).substr(0, TMacro::kLabelCapacity);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        macro.Lines[k] = ToAnsi(macroLines_[k]->text()).substr(0, TMacro::kLineCapacity);
    }
    macro.Color = static_cast<std::uint8_t>(Tag(&PaletteMenu()) & 0xFF);
    const int index = ui_->SpinEdit1->Value() - 1;
    Opts->SetMacro(index, macro);
    MacroItems[index]->setText(MacroCaption(macro.Label));
    MacroItems[TTarnels::kMacroCount + index]->setText(MacroCaption(macro.Label));
    // A hotkey shown starting this macro names it by the caption just set.
    SpinEdit3Change();
    ShowStatus(QString("Macro %1 kept").arg(index + 1));
}

void TForm1::MacroMenuClick(QAction* sender) {
    ui_->SpinEdit1->SetValue(static_cast<int>(Tag(sender)) + 1);
}

// ---- Colour palette ----

void TForm1::ShowMacroColor(int index) {
    if (index < 0 || index >= kPaletteSize) {
        return;
    }
    const PaletteColor& color = MacroPalette[index];
    QPalette palette = ui_->Edit6->palette();
    // A disabled label keeps the grey that reads on its background.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, QColor(color.r, color.g, color.b));
    }
    ui_->Edit6->setPalette(palette);
}

void TForm1::ColorButtonClick() {
    controls::PopupAt(PaletteMenu(),
                      ui_->ColorButton->mapToGlobal(QPoint(0, ui_->ColorButton->height())));
}

void TForm1::PopupMenu3Popup() {
    for (QAction* item : PaletteMenu().actions()) {
        controls::SetChecked(item, Tag(item) == Tag(&PaletteMenu()));
    }
}

void TForm1::ColorClick(QAction* sender) {
    ShowMacroColor(static_cast<int>(Tag(sender)));
    SetTag(&PaletteMenu(), Tag(sender));
    controls::SetChecked(sender, true);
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
        Opts->SetInspection(text);
    }
}

void TForm1::KeepInspection1Click() {
    Memo1Change();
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
