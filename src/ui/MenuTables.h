#pragma once

#include <cstdint>
#include <span>

// The three popup menus of the main window as constant data. Designer cannot hold them, so the
// window builds its QMenus from these rows; every row keeps the object name, caption ('&' marks
// included) and Tag that the window's code and the tag walks rely on.
namespace tarnel::ui {

// Which shared handler a row's click runs.
enum class MenuClick { None, HKMenuClick, CKMenuClick, ColorClick };

struct MenuRow {
    const char* name = "";
    const char* caption = "";
    // Hotkey code, skill code or palette index. Wide enough for every 32-bit unsigned code
    // without ever reading as negative.
    std::int64_t tag = 0;
    bool enabled = true;  // state at start; the window may switch it later
    bool radio = false;
    int groupIndex = 0;
    bool separator = false;
    bool barBreak = false;  // starts a new column
    MenuClick click = MenuClick::None;
    const char* hint = nullptr;  // nullptr when the item has none
    std::span<const MenuRow> children = {};
};

// PopupMenu1: hotkey actions, three levels. The Macros page heads (one a TMacroOrder page) are
// empty here; the window adds the macro items under them while a file is open.
std::span<const MenuRow> HotKeyMenuRows();
// PopupMenu2: skills, one level.
std::span<const MenuRow> SkillMenuRows();
// PopupMenu3: the 20 colour swatches in two columns of ten.
std::span<const MenuRow> ColorMenuRows();

// The caption of a macro item whose label is empty, in both macro menus.
inline constexpr char kEmptyMacroCaption[] = "[Empty]";

}  // namespace tarnel::ui
