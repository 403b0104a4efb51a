#pragma once

#include <cstdint>

// The hotkey code of a hotkey slot: the category in bits 24 to 31, the item number in bits 8 to
// 15, the other bits zero. 65535 is the empty slot.
namespace tarnel {

namespace hotkey {
inline constexpr int kCombatActions = 1;
inline constexpr int kCombatSkills = 2;
inline constexpr int kAbilities = 3;
inline constexpr int kMacros = 4;     // the item is the macro index 0 to 119
inline constexpr int kInventory = 5;  // the item is the game's slot number 1 to 29
inline constexpr int kMainWindow = 6;
inline constexpr int kSpellGems = 7;
}  // namespace hotkey

inline constexpr std::uint32_t kEmptyHotKey = 65535;

// category and item are 0 to 255 each.
constexpr std::uint32_t MakeHotKeyCode(int category, int item) {
    return static_cast<std::uint32_t>(category) << 24 | static_cast<std::uint32_t>(item) << 8;
}

constexpr int HotKeyCategory(std::uint32_t code) {
    return static_cast<int>(code >> 24);
}

constexpr int HotKeyItem(std::uint32_t code) {
    return static_cast<int>((code >> 8) & 0xFF);
}

// The code that binds a slot to macro index (0 to 119).
constexpr std::uint32_t MacroHotKey(int macroIndex) {
    return MakeHotKeyCode(hotkey::kMacros, macroIndex);
}

}  // namespace tarnel
