#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Dialogs.h"
#include "controls/Edit.h"
#include "controls/SpeedButton.h"
#include "model/Tarnels.h"
#include "ui/AboutUnit.h"
#include "ui/Unit1.h"
#include "ui_Unit1.h"

namespace tarnel::ui::test {

// What the tests read of the main window beyond what a player sees: its state, and the controls
// of its generated form, which the tests drive as a player does (trigger, type, click).
class TForm1Probe {
  public:
    explicit TForm1Probe(TForm1& window) : window_(window) {}

    TForm1& Window() const { return window_; }
    // The generated form's controls and main-menu items.
    Ui::TForm1& Form() const { return *window_.ui_; }

    // The open file; null exactly when no file is open.
    const std::unique_ptr<TTarnels>& Opts() const { return window_.Opts; }
    // The open file's record as it stands in memory.
    std::vector<std::uint8_t> Image() const {
        return std::vector<std::uint8_t>(window_.Opts->Data().begin(), window_.Opts->Data().end());
    }
    // Changes the open file's record as another part of the program could not: without the
    // model's word that it changed, so the window shows what it showed before.
    void ChangeUnannounced(const std::function<void(TTarnels&)>& change) const {
        auto listener = window_.Opts->SetChangeListener({});
        change(*window_.Opts);
        window_.Opts->SetChangeListener(std::move(listener));
    }
    // Macro items 0..239: the Edit menu's, then the hotkey menu's; null while no file is open.
    QAction* MacroItem(int index) const { return window_.macros_.Item(index); }
    int HotKeySlot() const { return window_.HotKeySlot; }
    int SkillSlot() const { return window_.SkillSlot; }

    // The popup menus, built on this first reading if nothing has needed them yet.
    QMenu* PopupMenu1() const { return &window_.HotKeyMenu(); }
    QMenu* PopupMenu2() const { return &window_.SkillMenu(); }
    QMenu* PopupMenu3() const { return &window_.PaletteMenu(); }
    FileDialog& OpenDialog1() const { return window_.OpenDialog1; }
    FileDialog& SaveDialog1() const { return window_.SaveDialog1; }
    FileDialog& OpenDialog2() const { return window_.OpenDialog2; }
    // Null until Help > About is first chosen.
    TAboutBox* AboutBox() const { return window_.AboutBox.get(); }

    // A macro's caption in both macro menus.
    static QString MacroCaption(const std::string& label) { return MacroEditor::Caption(label); }

  private:
    TForm1& window_;
};

}  // namespace tarnel::ui::test
