#pragma once

#include <array>
#include <cstdint>

// The macro buttons' colours, and how the palette menu draws its swatches.
namespace tarnel::ui {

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
// Text on the macro fields, whatever the desktop's colours: black, and for a disabled field a
// grey that still reads on the fixed background (at least 4.5 to 1).
inline constexpr PaletteColor kMacroFieldText = {0, 0, 0};
inline constexpr PaletteColor kMacroFieldDisabledText = {64, 64, 64};
// Outline of a macro's colour swatch beside its label: a grey apart from black and white and from
// light and dark lists alike (at least 3 to 1 with each), so that every colour shows its square.
inline constexpr PaletteColor kSwatchOutline = {128, 128, 128};
// Frame of the checked swatch.
inline constexpr PaletteColor kSwatchFrame = {0, 0, 0};
// Margin between an item's edge and its swatch, in pixels, on each side.
inline constexpr int kSwatchMargin = 3;

}  // namespace tarnel::ui
