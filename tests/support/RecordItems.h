#pragma once

// The option file's record as the tests know it: where each item lies, written out here rather
// than taken from the model, so that an item the model places wrongly fails a test instead of
// agreeing with itself. Header only: the fuzz targets, which link no test library, use it too.
// A test takes the lot with `using namespace tarnel::test::record;`.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarnel::test::record {

inline constexpr std::size_t kRecordSize = 37888;
inline constexpr int kHotKeyCount = 100;
inline constexpr int kMacroCount = 120;
inline constexpr int kSkillCount = 10;

// An item of the record: its first byte and its length.
struct Item {
    std::size_t offset;
    std::size_t size;

    std::size_t end() const { return offset + size; }
};

// The parts a character's setup is copied in.
inline constexpr Item kHotKeys{12, 400};
inline constexpr Item kMacros{412, 37200};
inline constexpr Item kSkills{37612, 20};
inline constexpr Item kInspection{37632, 202};

// The most characters the editor stores in a text: one less than the field but for a label,
// which the editor holds to 7 of its 9 bytes.
inline constexpr std::size_t kLabelChars = 7;
inline constexpr std::size_t kLineChars = 59;
inline constexpr std::size_t kInspectionChars = 201;

inline Item HotKey(std::size_t slot) {
    return {12 + 4 * slot, 4};
}
inline Item Macro(std::size_t macro) {
    return {412 + 310 * macro, 310};
}
inline Item Label(std::size_t macro) {
    return {412 + 310 * macro, 9};
}
inline Item Line(std::size_t macro, std::size_t k) {
    return {412 + 310 * macro + 9 + 60 * k, 60};
}
inline Item Colour(std::size_t macro) {
    return {412 + 310 * macro + 309, 1};
}
inline Item Skill(std::size_t slot) {
    return {37612 + 2 * slot, 2};
}

// The hotkey code that starts macro index: category 4, the index in the item byte.
inline constexpr std::uint32_t StartsMacro(std::size_t index) {
    return 0x04000000u | static_cast<std::uint32_t>(index) << 8;
}

// A hotkey slot's code, in the file's own byte order: most significant first.
template <typename Record>
std::uint32_t CodeAt(const Record& record, std::size_t slot) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < HotKey(slot).size; ++i) {
        code = code << 8 | record[HotKey(slot).offset + i];
    }
    return code;
}
template <typename Record>
void PutCode(Record& record, std::size_t slot, std::uint32_t code) {
    const Item item = HotKey(slot);
    for (std::size_t i = 0; i < item.size; ++i) {
        record[item.offset + i] = static_cast<std::uint8_t>(code >> (8 * (item.size - 1 - i)));
    }
}

// A hotkey slot's four bytes, as given.
template <typename Record>
void PutHotKey(Record& record, std::size_t slot, const std::array<std::uint8_t, 4>& bytes) {
    std::copy(bytes.begin(), bytes.end(),
              record.begin() + static_cast<std::ptrdiff_t>(HotKey(slot).offset));
}

// Two items of one size exchanged, byte for byte.
template <typename Record>
void SwapItems(Record& record, Item a, Item b) {
    std::swap_ranges(record.begin() + static_cast<std::ptrdiff_t>(a.offset),
                     record.begin() + static_cast<std::ptrdiff_t>(a.end()),
                     record.begin() + static_cast<std::ptrdiff_t>(b.offset));
}

using MacroSwaps = std::vector<std::pair<std::size_t, std::size_t>>;

// The game's macro window shows twelve macros a page. The swaps that put page a's macros on
// page b's buttons and page b's on page a's, each on the same button.
inline MacroSwaps PageSwaps(std::size_t a, std::size_t b) {
    MacroSwaps swaps;
    for (std::size_t button = 0; button < 12; ++button) {
        swaps.emplace_back(a * 12 + button, b * 12 + button);
    }
    return swaps;
}

// The record after the macros' swaps in turn: each pair's bytes exchanged, and each hotkey slot
// that started one of the two starting the other.
template <typename Record>
Record Moved(Record record, const MacroSwaps& swaps) {
    for (const auto& [a, b] : swaps) {
        SwapItems(record, Macro(a), Macro(b));
        for (std::size_t slot = 0; slot < static_cast<std::size_t>(kHotKeyCount); ++slot) {
            const std::uint32_t code = CodeAt(record, slot);
            if (code == StartsMacro(a) || code == StartsMacro(b)) {
                PutCode(record, slot, code == StartsMacro(a) ? StartsMacro(b) : StartsMacro(a));
            }
        }
    }
    return record;
}

// into, with the given items taken from from.
template <typename Record>
Record WithItemsFrom(Record into, const Record& from, const std::vector<Item>& items) {
    for (const Item& item : items) {
        std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(item.offset), item.size,
                    into.begin() + static_cast<std::ptrdiff_t>(item.offset));
    }
    return into;
}

// Sets a text item as the game writes one: the text, then zeros to the item's end.
template <typename Record>
void PutText(Record& record, Item item, const std::string& text) {
    const auto at = record.begin() + static_cast<std::ptrdiff_t>(item.offset);
    std::fill_n(at, item.size, std::uint8_t{0});
    std::copy(text.begin(), text.end(), at);
}

}  // namespace tarnel::test::record
