#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarnel {

// How the bytes of an item of the record read.
enum class TItemKind {
    Code,   // a number, most significant byte first: every byte counts
    Text,   // 8-bit characters up to the first zero byte: what follows it is never shown
    Macro,  // a stored macro, made of the items of layout::kMacroItems
};

// A run of Count items alike, Size bytes each, the first at Offset from the start of what
// holds them (the record, or one stored macro).
struct TRecordItem {
    std::size_t Offset = 0;
    std::size_t Size = 0;
    int Count = 1;
    TItemKind Kind = TItemKind::Code;
    // A text's most characters: shown when read, and stored when written (a field the game
    // ends with a zero byte takes one less than it holds).
    std::size_t Shown = 0;
    std::size_t Capacity = 0;

    constexpr std::size_t At(int index) const {
        return Offset + Size * static_cast<std::size_t>(index);
    }
    constexpr std::size_t Length() const { return Size * static_cast<std::size_t>(Count); }
    constexpr std::size_t End() const { return Offset + Length(); }
};

// The option file's record, as far as the editor reads and writes it: every accessor, the save
// merge and every whole-record operation walks these, so an item is described here once.
// Every byte outside them is carried through unchanged.
namespace layout {

inline constexpr std::size_t kRecordSize = 37888;
using Record = std::array<std::uint8_t, kRecordSize>;

inline constexpr TRecordItem kHotKeys{.Offset = 12, .Size = 4, .Count = 100};
inline constexpr TRecordItem kMacros{
    .Offset = 412, .Size = 310, .Count = 120, .Kind = TItemKind::Macro};
inline constexpr TRecordItem kSkills{.Offset = 37612, .Size = 2, .Count = 10};
inline constexpr TRecordItem kInspection{
    .Offset = 37632, .Size = 202, .Kind = TItemKind::Text, .Shown = 202, .Capacity = 201};

// The items of one stored macro, from its start.
inline constexpr TRecordItem kLabel{
    .Offset = 0, .Size = 9, .Kind = TItemKind::Text, .Shown = 7, .Capacity = 7};
inline constexpr TRecordItem kLines{
    .Offset = 9, .Size = 60, .Count = 5, .Kind = TItemKind::Text, .Shown = 59, .Capacity = 59};
inline constexpr TRecordItem kColor{.Offset = 309, .Size = 1};

inline constexpr std::array kRecordItems{kHotKeys, kMacros, kSkills, kInspection};
inline constexpr std::array kMacroItems{kLabel, kLines, kColor};

static_assert(kHotKeys.End() <= kMacros.Offset && kMacros.End() <= kSkills.Offset &&
              kSkills.End() <= kInspection.Offset && kInspection.End() <= kRecordSize);
static_assert(kLabel.End() <= kLines.Offset && kLines.End() <= kColor.Offset &&
              kColor.End() <= kMacros.Size);

// Calls visit(offset, item) for each single item of the record in file order, with its offset
// from the start of the record: every hotkey slot, every macro's label, lines and colour, every
// skill slot and the inspection text. Each item is visited with Count 1.
template <typename Visit>
constexpr void ForEachItem(Visit&& visit) {
    const auto each = [&](std::size_t base, TRecordItem item) {
        for (int i = 0; i < item.Count; ++i) {
            TRecordItem one = item;
            one.Count = 1;
            visit(base + item.At(i), one);
        }
    };
    for (const TRecordItem& item : kRecordItems) {
        if (item.Kind != TItemKind::Macro) {
            each(0, item);
            continue;
        }
        for (int index = 0; index < item.Count; ++index) {
            for (const TRecordItem& part : kMacroItems) {
                each(item.At(index), part);
            }
        }
    }
}

// The bytes of item index of a run, in a record (or in a stored macro): a span over an array,
// a vector or a span of bytes, const where the bytes are.
template <typename Bytes>
constexpr auto ItemBytes(Bytes&& record, const TRecordItem& item, int index = 0) {
    return std::span(record).subspan(item.At(index), item.Size);
}

// A text item's text: it ends at its first zero byte, or at the item's end when it holds none,
// and shows at most item.Shown characters.
inline std::string_view ShownText(std::span<const std::uint8_t> field, const TRecordItem& item) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    const auto count = static_cast<std::size_t>(end - field.begin());
    return std::string_view(reinterpret_cast<const char*>(field.data()),
                            std::min(count, item.Shown));
}

// Whether an item differs between two copies as a save tells a change: a text where what shows
// of it (ShownText) differs, any other item where any of its bytes does. What lies after a
// text's end the player never sees, and zeroing it is no change of theirs.
inline bool ItemDiffers(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                        const TRecordItem& item) {
    return item.Kind == TItemKind::Text
               ? ShownText(before, item) != ShownText(after, item)
               : !std::equal(before.begin(), before.end(), after.begin(), after.end());
}

}  // namespace layout

}  // namespace tarnel
