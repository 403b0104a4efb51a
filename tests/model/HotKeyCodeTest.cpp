/*
 * Checks how a category and an item are packed into one 32-bit hotkey code and taken out again.
 * Most tests work on plain numbers; the last sends a macro's code through a record loaded from
 * disk to pin its byte order there.
 */
#include "model/HotKeyCode.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "model/Tarnels.h"

namespace tarnel {
namespace {

TEST(HotKeyCodeTest, CategoryGoesToTheTopByteAndItemToTheThirdByte) {
    const struct {
        int category;
        int item;
        std::uint32_t code;
    } cases[] = {
        {hotkey::kCombatActions, 0, 0x01000000},  // Melee Attack
        {hotkey::kCombatActions, 1, 0x01000100},  // Range Attack
        {hotkey::kCombatSkills, 3, 0x02000300},
        {hotkey::kAbilities, 5, 0x03000500},
        {hotkey::kMacros, 119, 0x04007700},
        {hotkey::kInventory, 29, 0x05001D00},
        {hotkey::kMainWindow, 11, 0x06000B00},
        {hotkey::kSpellGems, 7, 0x07000700},
        {0, 0, 0},
        {255, 255, 0xFF00FF00},
    };
    // Each row is checked both ways; 255 in both parts would come back as -1 if a byte were
    // sign-extended.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MakeHotKeyCode(c.category, c.item), c.code);
        EXPECT_EQ(HotKeyCategory(c.code), c.category);
        EXPECT_EQ(HotKeyItem(c.code), c.item);
    }
}

TEST(HotKeyCodeTest, PartsOfACodeIgnoreTheBitsThatAreNoPart) {
    EXPECT_EQ(HotKeyCategory(0x0412AB34), 4);
    EXPECT_EQ(HotKeyItem(0x0412AB34), 0xAB);
    // 65535 is 0x0000FFFF, so an empty slot has category 0 but item 255: a test for item 0 would
    // miss it.
    ASSERT_EQ(kEmptyHotKey, 65535u);
    EXPECT_EQ(HotKeyCategory(kEmptyHotKey), 0);
    EXPECT_EQ(HotKeyItem(kEmptyHotKey), 0xFF);
}

TEST(HotKeyCodeTest, MacroCodesStartAtCategoryFourAndStepByOneItem) {
    // 67108864 is 4 << 24; items step by 256 because they sit in bits 8 to 15.
    EXPECT_EQ(MacroHotKey(0), 67108864u);
    EXPECT_EQ(MacroHotKey(1), 67108864u + 256);
    EXPECT_EQ(MacroHotKey(119), 67108864u + 119 * 256);
    EXPECT_EQ(HotKeyCategory(MacroHotKey(57)), hotkey::kMacros);
    EXPECT_EQ(HotKeyItem(MacroHotKey(57)), 57);
}

TEST(HotKeyCodeTest, AMacroCodeIsStoredAsItsFourBytesMostSignificantFirst) {
    test::TempDir dir;
    test::WriteBytes(dir.File("Bob_alpha.opt"), test::Bytes(TTarnels::kRecordSize, 0));
    TTarnels opts(dir.File("Bob_alpha.opt"));
    opts.SetHotKey(1, MacroHotKey(5));
    // Slots take four bytes, so slot 1 starts 4 past the offset; MacroHotKey(5) is 0x04000500.
    const std::size_t at = TTarnels::kHotKeyOffset + 4;
    EXPECT_EQ(test::Bytes(opts.Data().begin() + at, opts.Data().begin() + at + 4),
              (test::Bytes{4, 0, 5, 0}));
    EXPECT_EQ(opts.GetHotKey(1), MacroHotKey(5));
}

}  // namespace
}  // namespace tarnel
