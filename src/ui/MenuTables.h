#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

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

// PopupMenu1: hotkey actions, three levels. The ten Macros page heads are empty here; the
// window adds the macro items under them while a file is open.
std::span<const MenuRow> HotKeyMenuRows();
// PopupMenu2: skills, one level.
std::span<const MenuRow> SkillMenuRows();
// PopupMenu3: the 20 colour swatches in two columns of ten.
std::span<const MenuRow> ColorMenuRows();

// The first row named name, searched depth first in menu order down to the third level;
// nullptr when there is none.
const MenuRow* FindMenuRow(std::span<const MenuRow> rows, std::string_view name);

inline constexpr int kMacroPageCount = 10;
inline constexpr int kMacrosPerPage = 12;
// The caption of a macro item whose label is empty, in both macro menus.
inline constexpr char kEmptyMacroCaption[] = "[Empty]";

struct PaletteColor {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;

    bool operator==(const PaletteColor&) const = default;
};

inline constexpr int kPaletteSize = 20;

// Macro button colours by colour index 0..19.
inline constexpr std::array<PaletteColor, kPaletteSize> MacroPalette = {{
    {0, 0, 0},       {120, 0, 0},     {0, 124, 0},     {120, 124, 0},   {0, 0, 120},
    {120, 0, 120},   {0, 124, 120},   {184, 188, 184}, {184, 216, 184}, {160, 200, 232},
    {248, 248, 232}, {152, 156, 160}, {120, 124, 120}, {248, 0, 0},     {0, 252, 0},
    {248, 252, 0},   {0, 0, 248},     {191, 175, 143}, {0, 252, 248},   {248, 252, 248},
}};

// Background of the macro fields and of an unselected swatch (0x8FAFBF); the same colour as
// palette entry 17, which therefore shows as an empty item.
inline constexpr PaletteColor kMacroFieldBackground = {191, 175, 143};
// Frame of the checked swatch.
inline constexpr PaletteColor kSwatchFrame = {0, 0, 0};
// Margin between an item's edge and its swatch, in pixels, on each side.
inline constexpr int kSwatchMargin = 3;

}  // namespace tarnel::ui
