/*
 * Tracks a rearrangement in two arrays that are each other's inverse, one from index to macro and
 * one from macro to index. Swaps change only these arrays until ApplyTo replays the result on a
 * character, so HotKeysFollowing needs opts as it was before ApplyTo.
 */
#include "model/MacroOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

namespace tarnel {

int HotKeysStarting(const TTarnels& opts, int index) {
    CheckIndex(index, TMacroOrder::kCount, "HotKeysStarting function");
    return static_cast<int>(TTarnels::SlotsStarting(opts.Data(), index).size());
}

TMacroOrder::TMacroOrder() {
    std::iota(macros_.begin(), macros_.end(), 0);
    std::iota(indexes_.begin(), indexes_.end(), 0);
}

// Both checks come before any change, so a throw leaves the two arrays in step.
void TMacroOrder::Swap(int a, int b) {
    CheckIndex(a, kCount, "Swap procedure");
    CheckIndex(b, kCount, "Swap procedure");
    std::swap(macros_[a], macros_[b]);
    indexes_[macros_[a]] = a;
    indexes_[macros_[b]] = b;
}

void TMacroOrder::SwapPages(int a, int b) {
    CheckIndex(a, kPageCount, "SwapPages procedure");
    CheckIndex(b, kPageCount, "SwapPages procedure");
    for (int button = 0; button < kPageSize; ++button) {
        Swap(a * kPageSize + button, b * kPageSize + button);
    }
}

int TMacroOrder::MovedCount() const {
    int count = 0;
    for (int index = 0; index < kCount; ++index) {
        count += macros_[index] != index ? 1 : 0;
    }
    return count;
}

int TMacroOrder::HotKeysFollowing(const TTarnels& opts) const {
    int count = 0;
    for (int before = 0; before < kCount; ++before) {
        if (indexes_[before] != before) {
            count += HotKeysStarting(opts, before);
        }
    }
    return count;
}

void TMacroOrder::ApplyTo(TTarnels& opts) const {
    ForEachSwap([&opts](int a, int b) { opts.SwapMacros(a, b); });
}

// Settles indexes in ascending order, so from is never below index and no settled one is
// disturbed. For an order starting 2, 0, 1 it calls swap(0, 2), then swap(1, 2), and index 2 is
// already right.
void TMacroOrder::ForEachSwap(const std::function<void(int, int)>& swap) const {
    // held[i] is the macro (by its index before) that index i holds so far.
    TMacroOrder held;
    for (int index = 0; index < kCount; ++index) {
        const int from = held.IndexOf(macros_[index]);
        if (from != index) {
            swap(index, from);
            held.Swap(index, from);
        }
    }
}

}  // namespace tarnel
