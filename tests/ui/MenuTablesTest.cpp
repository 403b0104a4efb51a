/*
 * Checks the fixed tables behind the hotkey, skill and colour menus, and the macro palette,
 * without opening a window. Walk flattens nested rows into pointers with levels, Row searches that
 * list by name, and the tests loop over the rows comparing fields. Much rests on how a tag packs
 * its code: a hotkey action has its category in bits 24 to 31 and its item in bits 8 to 15, a
 * skill has its number in bits 8 to 15, and 65535 stands for empty. The tests share no changing
 * state, so they can run in any order.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/HotKeyCode.h"
#include "ui/MenuTables.h"
#include "ui/Palette.h"

namespace tarnel::ui {
namespace {

// The pointer leads into the table that was walked, not to a copy, so a Visit is good only while
// those rows live. The macro page test relies on this when it compares addresses.
struct Visit {
    const MenuRow* row;
    int level;  // 1 = top
};

// Every row down to the third level, with its level.
std::vector<Visit> Walk(std::span<const MenuRow> rows, int level = 1) {
    std::vector<Visit> out;
    for (const MenuRow& row : rows) {
        // A head goes in before its children, so the result reads like the menu from top to
        // bottom.
        out.push_back({&row, level});
        // Rows of a fourth level would be passed over in silence here, and so by each test that
        // walks. NoMenuGoesBelowThreeLevels guards against that by requiring third-level rows to
        // have no children.
        if (level < 3) {
            for (const Visit& v : Walk(row.children, level + 1)) {
                out.push_back(v);
            }
        }
    }
    return out;
}

// The colour as the window system writes a colour number: 0x00BBGGRR, red in the low byte.
constexpr std::uint32_t ColorRef(const PaletteColor& color) {
    // The braces widen each byte to 32 bits before it is shifted. Red 0xA0, green 0xC8 and blue
    // 0xE8 give 0xE8C8A0.
    return std::uint32_t{color.r} | std::uint32_t{color.g} << 8 | std::uint32_t{color.b} << 16;
}

// The row named name.
const MenuRow& Row(std::span<const MenuRow> rows, const char* name) {
    for (const Visit& v : Walk(rows)) {
        // The view makes this a comparison of text; two plain character pointers would be compared
        // by address.
        if (std::string_view(v.row->name) == name) {
            return *v.row;
        }
    }
    ADD_FAILURE() << "no row " << name;
    static const MenuRow missing;
    return missing;
}

std::string WithoutAccelerators(const std::string& caption) {
    std::string out;
    std::copy_if(caption.begin(), caption.end(), std::back_inserter(out),
                 [](char c) { return c != '&'; });
    return out;
}

// Goes by the click handler and not by enabled, so a disabled row such as EmptyHK still counts as
// a pick, while heads and separators do not.
bool IsPick(const MenuRow& row) {
    return row.click != MenuClick::None;
}

// ---- the hotkey action menu ----

TEST(HotKeyMenuTest, TopLevelIsEmptyThenSixDisabledCategoryHeads) {
    const auto rows = HotKeyMenuRows();
    ASSERT_FALSE(rows.empty());
    const MenuRow& empty = rows.front();
    EXPECT_STREQ(empty.name, "EmptyHK");
    EXPECT_STREQ(empty.caption, "Empty");
    // 65535 is 0xFFFF. Its low byte is not zero, as it is in the code of every submenu action, so
    // the two can't be confused.
    EXPECT_EQ(empty.tag, 65535);
    EXPECT_FALSE(empty.enabled);
    EXPECT_TRUE(empty.radio);
    EXPECT_EQ(empty.click, MenuClick::HKMenuClick);

    int heads = 0;
    for (const MenuRow& row : rows.subspan(1)) {
        if (row.separator) {
            continue;
        }
        SCOPED_TRACE(row.name);
        ++heads;
        EXPECT_FALSE(row.children.empty());
        EXPECT_FALSE(row.enabled);
        EXPECT_FALSE(row.radio);
        EXPECT_EQ(row.click, MenuClick::None);
    }
    EXPECT_EQ(heads, 6);
}

// The category of each separator-delimited section of a submenu: Combat's separator parts two
// categories, Inventory's only the worn slots from the bags.
std::vector<int> CategoriesOf(const char* head) {
    static const std::map<std::string, std::vector<int>> categories = {
        {"CombatHK", {hotkey::kCombatActions, hotkey::kCombatSkills}},
        {"AbilitiesHK", {hotkey::kAbilities}},
        {"InventoryHK", {hotkey::kInventory, hotkey::kInventory}},
        {"MainHK", {hotkey::kMainWindow}},
        {"SpellGemsHK", {hotkey::kSpellGems}},
    };
    // An unknown head makes at() throw, which fails the test, where an empty list would only
    // confuse the section count.
    return categories.at(head);
}

TEST(HotKeyMenuTest, EveryActionCarriesACodeOfItsSubmenusCategory) {
    for (const char* head : {"CombatHK", "AbilitiesHK", "InventoryHK", "MainHK", "SpellGemsHK"}) {
        const std::vector<int> categories = CategoriesOf(head);
        std::size_t section = 0;
        for (const MenuRow& row : Row(HotKeyMenuRows(), head).children) {
            SCOPED_TRACE(row.name);
            if (row.separator) {
                ++section;
                continue;
            }
            // Has to stop the test, because the next check would otherwise index past the end of
            // the vector.
            ASSERT_LT(section, categories.size());
            // The category in the high byte, nothing but an item number in the rest; which
            // number, the next two tests check.
            EXPECT_EQ(row.tag >> 24, categories[section]) << std::hex << row.tag;
            // The mask covers bits 0 to 7 and 16 to 23, the two bytes that hold neither category
            // nor item. Item 5 puts 0x0500 in the lower half, which the mask turns into 0.
            EXPECT_EQ(row.tag & 0x00FF00FF, 0) << std::hex << row.tag;
            EXPECT_TRUE(row.enabled);
            EXPECT_TRUE(row.radio);
            EXPECT_EQ(row.groupIndex, 1);
            EXPECT_EQ(row.click, MenuClick::HKMenuClick);
            EXPECT_TRUE(row.children.empty());
        }
        // Sections are one more than separators: a submenu with none ends at section 0 and needs
        // one category. This catches a separator that has gone missing, which the check inside the
        // loop would not notice.
        EXPECT_EQ(section + 1, categories.size()) << head;
    }
}

TEST(HotKeyMenuTest, NumberedActionsCountFromItemZeroInMenuOrder) {
    // Sections whose item numbers follow menu order; inventory follows the game's slots instead.
    for (const char* head : {"CombatHK", "AbilitiesHK", "MainHK", "SpellGemsHK"}) {
        int position = 0;
        for (const MenuRow& row : Row(HotKeyMenuRows(), head).children) {
            SCOPED_TRACE(row.name);
            if (row.separator) {
                // Each section numbers its own items, so the first action after Combat's separator
                // is item 0 again.
                position = 0;
                continue;
            }
            EXPECT_EQ((row.tag >> 8) & 0xFF, position);
            // "Skill #3", "Combat Skill #3" and "Spell #3" are item 2.
            const std::string caption = row.caption;
            // An action whose caption has no '#' is checked by position alone. Digits must follow
            // the '#' directly, since stoi throws when it finds none, as it would with an
            // accelerator mark in between.
            if (const auto hash = caption.rfind('#'); hash != std::string::npos) {
                EXPECT_EQ(std::stoi(caption.substr(hash + 1)), position + 1);
            }
            ++position;
        }
    }
}

TEST(HotKeyMenuTest, InventoryActionsCarryTheGameSlotNumbers) {
    const std::map<std::string, int> slots = {
        {"Ear1", 1},
        {"Ear2", 4},
        {"Head1", 2},
        {"Face1", 3},
        {"Neck1", 5},
        {"Shoulders1", 6},
        {"Arms1", 7},
        {"Back1", 8},
        {"Chest1", 17},
        {"Wrist1", 9},
        {"Wrist2", 10},
        {"Hands1", 12},
        {"Finger1", 15},
        {"Finger2", 16},
        {"Waist1", 20},
        {"Legs1", 18},
        {"Feet1", 19},
        {"PrimaryWeapon1", 13},
        {"SecondaryWeapon1", 14},
        {"RangedWeapon1", 11},
        {"AmmoSlot1", 21},
        {"Inventory1", 22},
        {"Inventory2", 23},
        {"Inventory3", 24},
        {"Inventory4", 25},
        {"Inventory5", 26},
        {"Inventory6", 27},
        {"Inventory7", 28},
        {"Inventory8", 29},
    };
    std::set<std::int64_t> seen;
    for (const MenuRow& row : Row(HotKeyMenuRows(), "InventoryHK").children) {
        if (row.separator) {
            continue;
        }
        SCOPED_TRACE(row.name);
        // Checked before at() is used, so a row the map doesn't know fails under its own name and
        // not by an exception.
        ASSERT_TRUE(slots.contains(row.name));
        EXPECT_EQ(row.tag, MakeHotKeyCode(hotkey::kInventory, slots.at(row.name)))
            << std::hex << row.tag;
        seen.insert((row.tag >> 8) & 0xFF);
    }
    // Each of the game's slots 1..29 appears exactly once.
    EXPECT_EQ(seen.size(), 29u);
    // Twenty-nine different whole numbers with 1 as the smallest and 29 as the largest leave no
    // room for a gap, so the three checks together prove the full range.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 29);
}

TEST(HotKeyMenuTest, PickableCodesAreDistinctAndFitThirtyTwoBits) {
    std::set<std::int64_t> codes;
    for (const Visit& v : Walk(HotKeyMenuRows())) {
        if (!IsPick(*v.row)) {
            continue;
        }
        SCOPED_TRACE(v.row->name);
        EXPECT_GE(v.row->tag, 0);
        EXPECT_LE(v.row->tag, std::int64_t{UINT32_MAX});
        // EmptyHK is a pick too, so its 65535 is in the set and no action may carry it.
        EXPECT_TRUE(codes.insert(v.row->tag).second) << "shared code " << v.row->tag;
    }
}

TEST(HotKeyMenuTest, HeadsAndSeparatorsCarryZeroExceptCombat) {
    for (const Visit& v : Walk(HotKeyMenuRows())) {
        const MenuRow& row = *v.row;
        if (IsPick(row)) {
            continue;
        }
        SCOPED_TRACE(row.name);
        // Combat's 1 can't clash with a pick's code: heads have no click handler, so the test
        // above leaves them out.
        EXPECT_EQ(row.tag, std::string(row.name) == "CombatHK" ? 1 : 0);
        EXPECT_FALSE(row.radio);
        if (row.separator) {
            EXPECT_STREQ(row.caption, "-");
            EXPECT_TRUE(row.enabled);
            EXPECT_TRUE(row.children.empty());
        }
    }
}

TEST(HotKeyMenuTest, MacroPageHeadsAreEmptyAndAloneInGroupZero) {
    const MenuRow& macros = Row(HotKeyMenuRows(), "MacrosHK");
    // The game's macro window shows its 120 macros on ten pages.
    ASSERT_EQ(macros.children.size(), 10u);
    for (int page = 1; page <= 10; ++page) {
        const MenuRow& head = macros.children[page - 1];
        SCOPED_TRACE(page);
        EXPECT_EQ(head.name, "Page" + std::to_string(page));
        const std::string caption = head.caption;
        EXPECT_EQ(WithoutAccelerators(caption), "Page #" + std::to_string(page));
        // The accelerator is the last digit, so pages 1 and 10 don't share one.
        ASSERT_GE(caption.size(), 2u);
        // "Page #&1" answers to 1 and "Page #1&0" to 0. The size check before this keeps size() -
        // 2 from wrapping round on a very short caption.
        EXPECT_EQ(caption[caption.size() - 2], '&');
        EXPECT_EQ(std::count(caption.begin(), caption.end(), '&'), 1);
        EXPECT_TRUE(head.children.empty());
        EXPECT_TRUE(head.enabled);
        EXPECT_EQ(head.tag, 0);
    }
    for (const Visit& v : Walk(HotKeyMenuRows())) {
        // A page head is known by its address lying among the children of MacrosHK. Both calls of
        // HotKeyMenuRows must therefore give the same stored rows; with copies, no row would be
        // recognised as a page head.
        const bool pageHead = v.level == 2 && v.row >= macros.children.data() &&
                              v.row < macros.children.data() + macros.children.size();
        EXPECT_EQ(v.row->groupIndex, pageHead ? 0 : 1) << v.row->name;
    }
}

// That the pages hold all 120 macros, twelve each, MacroEditorTest proves on the window.
TEST(HotKeyMenuTest, NoFixedItemTakesAMacroCode) {
    for (const Visit& v : Walk(HotKeyMenuRows())) {
        // Heads and separators are checked along with the picks; their tags of 0 or 1 have 0 in
        // the high byte.
        EXPECT_NE(v.row->tag >> 24, hotkey::kMacros) << v.row->name;
    }
}

// ---- the skill menu ----

TEST(SkillMenuTest, IsOneLevelOfGroupZeroItems) {
    for (const MenuRow& row : SkillMenuRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.children.empty());
        EXPECT_EQ(row.groupIndex, 0);
        EXPECT_EQ(row.radio, !row.separator);
        EXPECT_EQ(row.click, row.separator ? MenuClick::None : MenuClick::CKMenuClick);
    }
}

TEST(SkillMenuTest, DisabledSkillsArePicksWithoutACode) {
    const auto rows = SkillMenuRows();
    for (const MenuRow& row : rows) {
        if (!row.enabled) {
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(IsPick(row));
            EXPECT_EQ(row.tag, 0);
        }
    }
    // Unlike EmptyHK, this row has to be enabled: the loop above demands a tag of 0 from each
    // disabled row, and this one has 65535.
    EXPECT_STREQ(rows.front().name, "Empty1");
    EXPECT_EQ(rows.front().tag, 65535);
}

TEST(SkillMenuTest, SkillCodesHoldTheSkillNumberInTheHighByte) {
    const std::map<std::string, int> numbers = {
        {"Beg1", 67},         {"BindWound1", 9},      {"Fishing1", 55},    {"Forage1", 27},
        {"Hide1", 29},        {"LayHands1", 107},     {"Mend1", 32},       {"SenseHeading1", 40},
        {"Sneak1", 42},       {"SummonWarder1", 114}, {"Track1", 53},      {"Bash1", 10},
        {"EagleStrike1", 23}, {"FeignDeath1", 25},    {"FlyingKick1", 26}, {"HarmTouch1", 105},
        {"Kick1", 30},        {"RoundKick1", 38},     {"Slam1", 111},      {"TigerClaw1", 52},
        {"Taunt1", 73},
    };
    std::set<std::int64_t> codes;
    for (const MenuRow& row : SkillMenuRows()) {
        // Disabled skills all have the tag 0, so letting them through would report them as sharing
        // a code.
        if (!IsPick(row) || !row.enabled) {
            continue;
        }
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(codes.insert(row.tag).second) << "shared code " << row.tag;
        if (row.tag == 65535) {
            continue;  // Empty
        }
        EXPECT_GT(row.tag, 0);
        EXPECT_LE(row.tag, 0xFFFF);
        EXPECT_EQ(row.tag & 0xFF, 0);
        ASSERT_TRUE(numbers.contains(row.name));
        // Multiplying by 256 moves the number up one byte: Kick is 30 * 256 = 7680, or 0x1E00,
        // with the low byte left at 0.
        EXPECT_EQ(row.tag, numbers.at(row.name) * 256);
    }
    // The one extra is Empty's 65535, which goes into the set before the loop skips it. As the
    // codes are distinct, a skill missing from the menu makes the count fall short.
    EXPECT_EQ(codes.size(), numbers.size() + 1);
}

TEST(SkillMenuTest, CodeZeroReadsAsTheFirstSeparatorAndMarksDragonPunch) {
    const auto rows = SkillMenuRows();
    // Separators and disabled skills share the tag 0, so a search by code gives whichever row
    // stands first in the menu.
    const auto first =
        std::find_if(rows.begin(), rows.end(), [](const MenuRow& r) { return r.tag == 0; });
    ASSERT_NE(first, rows.end());
    EXPECT_STREQ(first->name, "N8");
    EXPECT_STREQ(first->caption, "-");
    // Marking every match leaves only the last radio match checked.
    const MenuRow* lastRadio = nullptr;
    for (const MenuRow& row : rows) {
        // The radio test leaves the separators out, so only disabled skills remain, and each match
        // overwrites the one before.
        if (row.radio && row.tag == 0) {
            lastRadio = &row;
        }
    }
    ASSERT_NE(lastRadio, nullptr);
    EXPECT_STREQ(lastRadio->caption, "Dragon Punch/Tail Rake");
    EXPECT_FALSE(lastRadio->enabled);
}

TEST(SkillMenuTest, OnlyDragonPunchHasAHint) {
    for (const MenuRow& row : SkillMenuRows()) {
        SCOPED_TRACE(row.name);
        if (std::string(row.name) == "DragonPunch1") {
            ASSERT_NE(row.hint, nullptr);
            EXPECT_STREQ(row.hint, "Iksar get Tail Rake, everyone else gets Dragon Punch");
        } else {
            // A row without a hint holds a null pointer, not an empty string, so code that reads
            // the field must test for null.
            EXPECT_EQ(row.hint, nullptr);
        }
    }
}

// ---- the colour menu and palette ----

TEST(PopupMenusTest, TheOnlyBarBreakStartsTheSecondColourColumn) {
    // Gathers the names from all three menus before comparing, so a missing break fails as surely
    // as one too many.
    std::vector<std::string> breaks;
    for (auto rows : {HotKeyMenuRows(), SkillMenuRows(), ColorMenuRows()}) {
        for (const Visit& v : Walk(rows)) {
            if (v.row->barBreak) {
                breaks.push_back(v.row->name);
            }
        }
    }
    ASSERT_EQ(breaks, std::vector<std::string>{"Color101"});
    // Counted from 0, ten is the middle of the palette's twenty entries.
    EXPECT_EQ(Row(ColorMenuRows(), "Color101").tag, 10);
}

TEST(PopupMenusTest, ObjectNamesAreUnique) {
    // One set serves all three menus, so a name used once in each of two menus is a duplicate as
    // well.
    std::set<std::string> names;
    for (auto rows : {HotKeyMenuRows(), SkillMenuRows(), ColorMenuRows()}) {
        for (const Visit& v : Walk(rows)) {
            EXPECT_TRUE(names.insert(v.row->name).second) << "duplicate " << v.row->name;
        }
    }
}

TEST(PopupMenusTest, NoMenuGoesBelowThreeLevels) {
    for (auto rows : {HotKeyMenuRows(), SkillMenuRows(), ColorMenuRows()}) {
        for (const Visit& v : Walk(rows)) {
            if (v.level == 3) {
                EXPECT_TRUE(v.row->children.empty()) << v.row->name;
            }
        }
    }
}

// The colour numbers the game gives colour indexes 0 to 19, as the window system writes them:
// 0x00BBGGRR. Entry 17 is the macro fields' background, so it shows as an empty item.
TEST(MacroPaletteTest, HoldsTheGamesTwentyColoursAndTheFieldBackground) {
    // The position in the list is the colour index: entry 13, 0x0000F8, is red 248 alone, and
    // entry 16, 0xF80000, is blue 248 alone.
    const std::uint32_t game[] = {
        0x000000, 0x000078, 0x007C00, 0x007C78, 0x780000, 0x780078, 0x787C00,
        0xB8BCB8, 0xB8D8B8, 0xE8C8A0, 0xE8F8F8, 0xA09C98, 0x787C78, 0x0000F8,
        0x00FC00, 0x00FCF8, 0xF80000, 0x8FAFBF, 0xF8FC00, 0xF8FCF8,
    };
    // Must stop the test on a mismatch, since the loop indexes the palette by this list's length.
    ASSERT_EQ(MacroPalette.size(), std::size(game));
    for (std::size_t index = 0; index < std::size(game); ++index) {
        EXPECT_EQ(ColorRef(MacroPalette[index]), game[index]) << "colour " << index;
    }
    // The same value as entry 17: red 0xBF, green 0xAF, blue 0x8F. Changing either one alone would
    // make the item stand out from the fields.
    EXPECT_EQ(ColorRef(kMacroFieldBackground), 0x8FAFBFu);
}

}  // namespace
}  // namespace tarnel::ui
