#pragma once

// The option file's record as the tests know it: where each item lies, written out here rather
// than taken from the model, so that an item the model places wrongly fails a test instead of
// agreeing with itself. Header only: the fuzz targets, which link no test library, use it too.
// A test takes the lot with `using namespace tarnel::test::record;`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnel::test::record {

inline constexpr std::size_t kRecordSize = 37888;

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
