#pragma once

#include <array>
#include <functional>

#include "model/Tarnels.h"

namespace tarnel {

// How many hotkey slots start macro index (0 to 119): their code is exactly the macro's.
int HotKeysStarting(const TTarnels& opts, int index);

// A rearrangement of the 120 macros, built of swaps and applied to a character at once: the
// player may try moves out and take them back before any of them reaches the record.
class TMacroOrder {
  public:
    static constexpr int kCount = TTarnels::kMacroCount;
    static constexpr int kPageSize = 12;  // macros on one page of the game's macro window
    static constexpr int kPageCount = kCount / kPageSize;

    // Every macro at its own number.
    TMacroOrder();

    // The macro (by its index before any move) that index holds now.
    int At(int index) const { return macros_.at(index); }
    // The index that the macro of index before now holds.
    int IndexOf(int before) const { return indexes_.at(before); }

    // Exchanges what indexes a and b hold. Throws EIndexOutOfRange.
    void Swap(int a, int b);
    // Exchanges the twelve macros of page a with those of page b (0 to 9), each with the one
    // on the same button. Throws EIndexOutOfRange.
    void SwapPages(int a, int b);

    // How many indexes hold another macro than before.
    int MovedCount() const;
    // How many of opts' hotkey slots start a macro that moves.
    int HotKeysFollowing(const TTarnels& opts) const;

    // Rearranges opts' macros so that each index holds what At gives, by swaps, so that every
    // hotkey follows its macro. Applied to the record it was made for, once.
    void ApplyTo(TTarnels& opts) const;
    // Calls swap(a, b) for each exchange, in order, that rearranges macros at their own
    // numbers into this order: at most one for each index.
    void ForEachSwap(const std::function<void(int, int)>& swap) const;

  private:
    std::array<int, kCount> macros_{};
    std::array<int, kCount> indexes_{};
};

}  // namespace tarnel
