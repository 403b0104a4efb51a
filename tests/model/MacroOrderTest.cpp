#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "model/MacroOrder.h"
#include "model/Tarnels.h"

namespace tarnel {
namespace {

using test::Bytes;
using test::ChangedOffsets;
using test::TempDir;
using test::ToBytes;
using namespace test::record;

// Hotkey codes written out as the file holds them: category, item, then the two other bytes.
constexpr std::uint32_t Code(std::uint8_t category, std::uint8_t item, std::uint8_t high = 0,
                             std::uint8_t low = 0) {
    return std::uint32_t{category} << 24 | std::uint32_t{high} << 16 | std::uint32_t{item} << 8 |
           low;
}
constexpr std::uint32_t StartsMacro(std::uint8_t index) {
    return Code(4, index);
}

void PutCode(Bytes& record, std::size_t slot, std::uint32_t code) {
    const Item item = HotKey(slot);
    for (std::size_t i = 0; i < item.size; ++i) {
        record[item.offset + i] = static_cast<std::uint8_t>(code >> (8 * (item.size - 1 - i)));
    }
}

void SwapItems(Bytes& record, Item a, Item b) {
    std::swap_ranges(record.begin() + static_cast<std::ptrdiff_t>(a.offset),
                     record.begin() + static_cast<std::ptrdiff_t>(a.end()),
                     record.begin() + static_cast<std::ptrdiff_t>(b.offset));
}

class MacroOrderTest : public ::testing::Test {
  protected:
    std::unique_ptr<TTarnels> Load(const Bytes& image) {
        test::WriteBytes(dir.File("Bob_alpha.opt"), image);
        return std::make_unique<TTarnels>(dir.File("Bob_alpha.opt"));
    }

    TempDir dir;
};

// A slot's code before the swap and the code it must hold after.
struct SlotCodes {
    std::size_t slot;
    std::uint32_t before;
    std::uint32_t after;
};

// The record is the position pattern, in which no four bytes make a code that starts a macro,
// so the only hotkeys that start macros are the ones a case sets. The expectation is made
// from the tests' own layout: the two macros' bytes exchanged, the listed slots set, every
// other byte as it was. Each case is compared byte for byte over the whole record.
TEST_F(MacroOrderTest, SwappingExchangesTheTwoMacrosAndTheHotkeysThatStartThem) {
    const struct {
        const char* name;
        int a;
        int b;
        bool emptyB;  // macro b is all zeros, as the game leaves a macro never made
        std::vector<SlotCodes> slots;
    } cases[] = {
        {"two macros with hotkeys",
         4,
         70,
         false,
         {{0, StartsMacro(4), StartsMacro(70)},
          {37, StartsMacro(70), StartsMacro(4)},
          {99, StartsMacro(4), StartsMacro(70)},
          {50, StartsMacro(5), StartsMacro(5)},
          {51, StartsMacro(69), StartsMacro(69)}}},
        {"two macros that no hotkey starts",
         10,
         20,
         false,
         {{3, StartsMacro(11), StartsMacro(11)}, {4, StartsMacro(21), StartsMacro(21)}}},
        {"only one of them started by hotkeys",
         30,
         90,
         false,
         {{8, StartsMacro(30), StartsMacro(90)}, {9, StartsMacro(30), StartsMacro(90)}}},
        {"a macro with itself", 33, 33, false, {{5, StartsMacro(33), StartsMacro(33)}}},
        {"onto an empty macro", 7, 100, true, {{6, StartsMacro(7), StartsMacro(100)}}},
        {"an empty macro onto a full one", 100, 7, true, {{6, StartsMacro(7), StartsMacro(100)}}},
        {"neighbours across a page's end",
         11,
         12,
         false,
         {{10, StartsMacro(11), StartsMacro(12)}, {11, StartsMacro(12), StartsMacro(11)}}},
        {"the first and the last",
         0,
         119,
         false,
         {{0, StartsMacro(0), StartsMacro(119)}, {99, StartsMacro(119), StartsMacro(0)}}},
        {"codes that are not the macros'",
         4,
         8,
         false,
         {{20, Code(4, 4, 0, 1), Code(4, 4, 0, 1)},
          {21, Code(4, 8, 0, 0xFF), Code(4, 8, 0, 0xFF)},
          {22, Code(4, 4, 1, 0), Code(4, 4, 1, 0)},
          {23, Code(5, 4), Code(5, 4)},
          {24, Code(1, 8), Code(1, 8)},
          {25, Code(0, 0), Code(0, 0)},
          {26, 65535, 65535},
          {27, StartsMacro(4), StartsMacro(8)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes before = test::PatternImage();
        if (c.emptyB) {
            const Item b = Macro(static_cast<std::size_t>(c.b));
            std::fill_n(before.begin() + static_cast<std::ptrdiff_t>(b.offset), b.size, 0);
        }
        for (const SlotCodes& s : c.slots) {
            PutCode(before, s.slot, s.before);
        }
        Bytes expected = before;
        if (c.a != c.b) {
            SwapItems(expected, Macro(static_cast<std::size_t>(c.a)),
                      Macro(static_cast<std::size_t>(c.b)));
        }
        for (const SlotCodes& s : c.slots) {
            PutCode(expected, s.slot, s.after);
        }

        auto opts = Load(before);
        opts->SwapMacros(c.a, c.b);
        const Bytes after = ToBytes(opts->Data());
        EXPECT_EQ(after, expected)
            << "differs at " << ::testing::PrintToString(ChangedOffsets(after, expected));

        // Swapped back, the record is as it was.
        opts->SwapMacros(c.b, c.a);
        EXPECT_EQ(ToBytes(opts->Data()), before);
    }
}

// Two macros whose texts read the same but whose bytes after each text's end differ, so that
// a macro saved with bytes of the one that stood there before shows. A move is the player's
// change of where macros stand: saved over a file the game wrote meanwhile, the game's version
// of each moved macro moves with it, every hotkey the game bound to one follows it, and only
// the player's own edits are laid over that, item by item.
TEST_F(MacroOrderTest, ASavedMoveMovesTheFileAsItIsNowAndLaysOnlyThePlayersEditsOverIt) {
    // Two in the middle, and the first with the last.
    using Pair = std::pair<std::uint8_t, std::uint8_t>;
    for (const auto& [first, second] : {Pair{2, 9}, Pair{0, 119}}) {
        SCOPED_TRACE("macros " + std::to_string(first) + " and " + std::to_string(second));
        const std::uint8_t third = 50;
        Bytes read = test::PatternImage();
        for (const std::uint8_t index : {first, second}) {
            PutText(read, Label(index), "Same");
            read[Label(index).offset + 6] = static_cast<std::uint8_t>(0xA0 + index);
            PutText(read, Line(index, 3), "");
            read[Line(index, 3).offset + 40] = static_cast<std::uint8_t>(0xB0 + index);
        }
        PutCode(read, 7, StartsMacro(second));
        // What the game writes meanwhile: the first macro's colour and a line of it, a new
        // hotkey that starts it, and a byte of the inspection text.
        Bytes rewritten = read;
        rewritten[Colour(first).offset] ^= 0xFF;
        PutText(rewritten, Line(first, 2), "/say the game's");
        PutCode(rewritten, 8, StartsMacro(first));
        rewritten[kInspection.offset + 100] ^= 0xFF;

        // The file with the macros of each swap exchanged and every hotkey that starts one of
        // them following it, written out from the tests' own layout.
        const auto moved = [](Bytes file, const std::vector<std::pair<int, int>>& swaps) {
            for (const auto& [a, b] : swaps) {
                SwapItems(file, Macro(static_cast<std::size_t>(a)),
                          Macro(static_cast<std::size_t>(b)));
                for (std::size_t slot = 0; slot < 100; ++slot) {
                    const Item h = HotKey(slot);
                    const std::uint32_t code = std::uint32_t{file[h.offset]} << 24 |
                                               std::uint32_t{file[h.offset + 1]} << 16 |
                                               std::uint32_t{file[h.offset + 2]} << 8 |
                                               file[h.offset + 3];
                    if (code == StartsMacro(static_cast<std::uint8_t>(a))) {
                        PutCode(file, slot, StartsMacro(static_cast<std::uint8_t>(b)));
                    } else if (code == StartsMacro(static_cast<std::uint8_t>(b))) {
                        PutCode(file, slot, StartsMacro(static_cast<std::uint8_t>(a)));
                    }
                }
            }
            return file;
        };
        const std::vector<std::pair<int, int>> swap{{first, second}};
        // first -> third -> second -> first: a move of three places, no plain exchange.
        const std::vector<std::pair<int, int>> cycle{{first, second}, {second, third}};

        const struct {
            const char* name;
            std::vector<std::pair<int, int>> swaps;
            bool gameWrote;
            bool playerEdited;  // line 0 of what stands at second after the moves
            Bytes expected;
        } cases[] = {
            {"swapped", swap, false, false, moved(read, swap)},
            {"swapped while the game wrote", swap, true, false, moved(rewritten, swap)},
            {"swapped back while the game wrote",
             {{first, second}, {second, first}},
             true,
             false,
             rewritten},
            {"moved three places while the game wrote", cycle, true, false,
             moved(rewritten, cycle)},
            {"swapped and edited while the game wrote", swap, true, true,
             [&] {
                 Bytes e = moved(rewritten, swap);
                 PutText(e, Line(second, 0), "/say mine");
                 return e;
             }()},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto opts = Load(read);
            for (const auto& [a, b] : c.swaps) {
                opts->SwapMacros(a, b);
            }
            if (c.playerEdited) {
                TMacro macro = opts->GetMacro(second);
                macro.Lines[0] = "/say mine";
                opts->SetMacro(second, macro);
            }
            if (c.gameWrote) {
                test::WriteBytes(dir.File("Bob_alpha.opt"), rewritten);
            }
            opts->Save();
            const Bytes saved = test::ReadBytes(dir.File("Bob_alpha.opt"));
            EXPECT_EQ(saved, c.expected)
                << "differs at " << ::testing::PrintToString(ChangedOffsets(saved, c.expected));
            EXPECT_EQ(ToBytes(opts->Data()), saved);

            // Saved, the moves are done: an edit after the save, saved over what the game
            // wrote since, keeps the game's change and lays the edit, and moves nothing again.
            TMacro macro = opts->GetMacro(first);
            macro.Label = "Mine";
            opts->SetMacro(first, macro);
            Bytes later = saved;
            later[Line(first, 3).offset + 41] ^= 0xFF;
            PutText(later, Line(second, 4), "/say later");
            test::WriteBytes(dir.File("Bob_alpha.opt"), later);
            opts->Save();
            Bytes expected = later;
            PutText(expected, Label(first), "Mine");
            EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.opt")), expected);
        }
    }
}

TEST_F(MacroOrderTest, SwappingANumberThatIsNoMacroThrowsAndChangesNothing) {
    Bytes image = test::PatternImage();
    PutCode(image, 0, StartsMacro(0));
    auto opts = Load(image);
    for (const auto& [a, b] : {std::pair{-1, 0}, {0, -1}, {0, 120}, {120, 0}, {119, 120}}) {
        SCOPED_TRACE(::testing::Message() << a << " with " << b);
        EXPECT_THROW(opts->SwapMacros(a, b), EIndexOutOfRange);
        EXPECT_EQ(ToBytes(opts->Data()), image);
    }
}

TEST_F(MacroOrderTest, HotKeysStartingCountsTheSlotsWithTheMacrosOwnCode) {
    Bytes image = test::PatternImage();
    PutCode(image, 0, StartsMacro(3));
    PutCode(image, 50, StartsMacro(3));
    PutCode(image, 99, StartsMacro(3));
    PutCode(image, 1, Code(4, 3, 0, 1));
    PutCode(image, 2, StartsMacro(0));
    auto opts = Load(image);
    EXPECT_EQ(HotKeysStarting(*opts, 3), 3);
    EXPECT_EQ(HotKeysStarting(*opts, 0), 1);
    EXPECT_EQ(HotKeysStarting(*opts, 4), 0);
    EXPECT_THROW(HotKeysStarting(*opts, 120), EIndexOutOfRange);
}

// An order applied puts at each index the bytes of the macro it names, from the record as it
// was, and has each hotkey that started a macro start it at its new index.
TEST_F(MacroOrderTest, AnOrderAppliedPutsEveryMacroWhereItSaysWithItsHotkeys) {
    Bytes before = test::GameRecord(1);
    // Slot s starts macro 3s, slots 40 to 99 keep the pattern's codes, which start none.
    for (std::size_t slot = 0; slot < 40; ++slot) {
        PutCode(before, slot, StartsMacro(static_cast<std::uint8_t>(3 * slot)));
    }
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> swaps;
        std::vector<std::pair<int, int>> pageSwaps;
        int moved;
        int hotKeys;  // slots that start a macro that moves
    } cases[] = {
        {"none", {}, {}, 0, 0},
        {"one swap", {{0, 5}}, {}, 2, 1},
        {"a swap taken back", {{3, 9}, {9, 3}}, {}, 0, 0},
        // 0 -> 1 -> 2 -> 0: a cycle of three made of two swaps.
        {"a cycle", {{0, 1}, {1, 2}}, {}, 3, 1},
        {"moved down a page step by step", {{12, 13}, {13, 14}, {14, 15}, {15, 16}}, {}, 5, 2},
        {"a page onto another", {}, {{0, 9}}, 24, 8},
        {"pages and macros", {{0, 1}}, {{0, 2}, {2, 3}}, 36, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opts = Load(before);
        TMacroOrder order;
        for (const auto& [a, b] : c.swaps) {
            order.Swap(a, b);
        }
        for (const auto& [a, b] : c.pageSwaps) {
            order.SwapPages(a, b);
        }
        EXPECT_EQ(order.MovedCount(), c.moved);
        EXPECT_EQ(order.HotKeysFollowing(*opts), c.hotKeys);
        order.ApplyTo(*opts);

        Bytes expected = before;
        for (std::size_t index = 0; index < 120; ++index) {
            const auto was = static_cast<std::size_t>(order.At(static_cast<int>(index)));
            EXPECT_EQ(order.IndexOf(static_cast<int>(was)), static_cast<int>(index));
            const Item to = Macro(index);
            const Item from = Macro(was);
            std::copy_n(before.begin() + static_cast<std::ptrdiff_t>(from.offset), from.size,
                        expected.begin() + static_cast<std::ptrdiff_t>(to.offset));
        }
        for (std::size_t slot = 0; slot < 40; ++slot) {
            PutCode(
                expected, slot,
                StartsMacro(static_cast<std::uint8_t>(order.IndexOf(static_cast<int>(3 * slot)))));
        }
        const Bytes after = ToBytes(opts->Data());
        EXPECT_EQ(after, expected)
            << "differs at " << ::testing::PrintToString(ChangedOffsets(after, expected));
    }
}

TEST_F(MacroOrderTest, AnOrderRefusesNumbersOutOfRange) {
    TMacroOrder order;
    EXPECT_THROW(order.Swap(0, 120), EIndexOutOfRange);
    EXPECT_THROW(order.Swap(-1, 0), EIndexOutOfRange);
    EXPECT_THROW(order.SwapPages(0, 10), EIndexOutOfRange);
    EXPECT_THROW(order.SwapPages(-1, 0), EIndexOutOfRange);
    EXPECT_EQ(order.MovedCount(), 0);
}

}  // namespace
}  // namespace tarnel
