#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <span>
#include <string>

#include "model/Tarnels.h"

class QAction;
class QMenu;

namespace tarnel::controls {
class Edit;
class SpinEdit;
}  // namespace tarnel::controls

namespace tarnel::ui {

// The macro editor: the selector that names a macro, the label and line fields that show it
// until Keep Macro stores what they hold, the colour shown in the label and chosen from the
// palette menu (whose Tag is the colour chosen), and the macro items of Edit > Macros and of
// the hotkey menu, captioned by the labels the model holds.
class MacroEditor {
  public:
    static constexpr int kItemCount = 2 * TTarnels::kMacroCount;

    struct Setup {
        controls::SpinEdit* selector = nullptr;  // 1 to 120
        controls::Edit* label = nullptr;
        std::span<controls::Edit* const> lines;
        std::function<QMenu&()> palette;  // built on first need
    };
    // How the editor comes out of a change to the model.
    struct Shown {
        int Index = 0;  // the macro it shows, from 0; out of range, the editor stays as it is
        // The record the editor showed before the change. With it, a field that no longer
        // shows what it held there has been typed in and keeps the typing for Keep Macro;
        // without it, every field shows the model's macro and the typing is dropped.
        const TTarnels::Record* Before = nullptr;
    };

    explicit MacroEditor(Setup setup);

    // A macro's caption in both macro menus.
    static QString Caption(const std::string& label);

    // The macro the selector names, from 0 (out of range while the player types).
    int Selected() const;
    // The macro as the fields hold it, cut to what the record stores: what Keep Macro keeps.
    TMacro Typed() const;
    // Shows the selected macro as opts holds it in every field. A number outside 1..120 typed
    // into the selector leaves the previous macro shown beside it.
    void ShowSelected(const TTarnels& opts);
    // After a change to opts: shows the macro as shown says.
    void ShowChanged(const TTarnels& opts, const Shown& shown);

    // The label in colour index of the palette; other indexes change nothing.
    void ShowColor(int index);
    // Checks the palette item of the colour chosen, as the menu pops up.
    void MarkColor();
    // The palette item picked: its colour is the one chosen, shown and kept with the macro.
    void PickColor(QAction* item);

    // Makes the macro items on the ten pages of each menu, captioned by opts' labels; each
    // Edit > Macros item's Tag is the macro's index, each hotkey item's the code that starts it.
    void BuildItems(const TTarnels& opts, std::span<QMenu* const> editPages,
                    std::span<QMenu* const> hotKeyPages,
                    const std::function<void(QAction* editItem, QAction* hotKeyItem)>& connect);
    void FreeItems();
    // Captions both menus' items with the labels opts holds.
    void RenameItems(const TTarnels& opts);
    // Item 0..239: Edit > Macros' items, then the hotkey menu's; null while none are made.
    QAction* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

  private:
    Setup setup_;
    std::array<QAction*, kItemCount> items_{};
};

}  // namespace tarnel::ui
