/*
 * Holds the fixed rows of three menus as compile-time tables: hotkey actions, skills and colour
 * swatches. Small row makers fill in what rows of one kind share, and a submenu row refers to its
 * children through a span, so a child table has to be defined above the row that uses it. A
 * pickable row's tag is the value it stands for: a hotkey code, a skill code or a colour index.
 * The three functions at the end hand out views of the top-level tables, which last as long as the
 * program, so nothing is copied or freed.
 */
#include "ui/MenuTables.h"
#include "ui/Palette.h"

#include "model/HotKeyCode.h"
#include "model/MacroOrder.h"

namespace tarnel::ui {
namespace {

// Row makers keep each table line to what differs between its rows.

constexpr MenuRow Separator(const char* name, int groupIndex) {
    // A separator sets no tag or click, so those keep MenuRow's defaults. The group index is asked
    // for because the tables differ: the hotkey tables pass 1, as their actions have, and the
    // skill table passes 0.
    return {.name = name, .caption = "-", .groupIndex = groupIndex, .separator = true};
}

// A head has no click and no radio mark. The span only refers to the children and doesn't keep
// them alive, so they must be static tables like those below; {} makes a head without fixed rows.
// The tag is normally 0, with CombatHK the exception.
constexpr MenuRow Submenu(const char* name, const char* caption, std::int64_t tag, bool enabled,
                          int groupIndex, std::span<const MenuRow> children) {
    return {.name = name,
            .caption = caption,
            .tag = tag,
            .enabled = enabled,
            .groupIndex = groupIndex,
            .children = children};
}

// A hotkey action the user can pick.
constexpr MenuRow HotKeyAction(const char* name, const char* caption, std::uint32_t code,
                               bool enabled = true) {
    // The named fields have to stand in the order MenuRow declares them, and a field left out
    // takes its default. Every action shares the radio mark, group 1 and HKMenuClick, so the tag
    // is what tells one from another. It holds an unsigned 32-bit code unchanged: a code with its
    // top bit set doesn't turn negative.
    return {.name = name,
            .caption = caption,
            .tag = code,
            .enabled = enabled,
            .radio = true,
            .groupIndex = 1,
            .click = MenuClick::HKMenuClick};
}

// Builds the code from a category and an item number within it, so the tables never spell out a
// finished code. EmptyHK calls HotKeyAction directly, because kEmptyHotKey is given whole and the
// row starts disabled.
constexpr MenuRow Action(const char* name, const char* caption, int category, int item) {
    return HotKeyAction(name, caption, MakeHotKeyCode(category, item));
}

// The tag is the skill's code exactly as the table writes it, not one put together by
// MakeHotKeyCode. No group index is set, unlike the hotkey rows. The enabled skills all have
// different codes, and a new one must keep it so, or a code would no longer name a single skill.
constexpr MenuRow Skill(const char* name, const char* caption, std::int64_t tag,
                        bool enabled = true, const char* hint = nullptr) {
    return {.name = name,
            .caption = caption,
            .tag = tag,
            .enabled = enabled,
            .radio = true,
            .click = MenuClick::CKMenuClick,
            .hint = hint};
}

// Listed for completeness but never pickable, so it carries no code.
constexpr MenuRow DisabledSkill(const char* name, const char* caption, const char* hint = nullptr) {
    // The row still gets CKMenuClick, so being disabled is what keeps it from being picked. Tag 0
    // is the same for all these rows and can't identify one; making a skill pickable takes a Skill
    // row with a code of its own, not just a change of the enabled flag.
    return Skill(name, caption, 0, false, hint);
}

// index is the swatch's tag and also its place in MacroPalette: MacroEditor::PickColor passes the
// tag on to ShowColor, which looks the colour up there. The name and caption play no part in that.
constexpr MenuRow Swatch(const char* name, const char* caption, int index) {
    // The break comes at index 10 alone, so 0 to 9 fill the left column and 10 to 19 the right.
    // With another number of colours the 10 has to be reconsidered by hand.
    return {.name = name,
            .caption = caption,
            .tag = index,
            .radio = true,
            .groupIndex = 1,
            .barBreak = index == 10,  // opens the right-hand column
            .click = MenuClick::ColorClick};
}

// ---- PopupMenu1: hotkey actions ----

constexpr MenuRow kCombatRows[] = {
    Action("MeleeAttackHotKey", "Melee Attack", hotkey::kCombatActions, 0),
    Action("RangeAttackHotKey", "Range Attack", hotkey::kCombatActions, 1),
    Separator("N4", 1),
    Action("CombatSkill1HotKey", "Combat Skill #1", hotkey::kCombatSkills, 0),
    Action("CombatSkill2HotKey", "Combat Skill #2", hotkey::kCombatSkills, 1),
    Action("CombatSkill3HotKey", "Combat Skill #3", hotkey::kCombatSkills, 2),
    Action("CombatSkill4HotKey", "Combat Skill #4", hotkey::kCombatSkills, 3),
};

// Captions count from 1 and items from 0: "Skill #1" is item 0 and "Skill #6" is item 5.
constexpr MenuRow kAbilitiesRows[] = {
    Action("Skill1HotKey", "Skill #1", hotkey::kAbilities, 0),
    Action("Skill2HotKey", "Skill #2", hotkey::kAbilities, 1),
    Action("Skill3HotKey", "Skill #3", hotkey::kAbilities, 2),
    Action("Skill4HotKey", "Skill #4", hotkey::kAbilities, 3),
    Action("Skill5HotKey", "Skill #5", hotkey::kAbilities, 4),
    Action("Skill6HotKey", "Skill #6", hotkey::kAbilities, 5),
};

// Page heads hold no fixed items: the window fills them with the macro items of the open file.
// Their group index 0 sets them apart from the radio items they hold.
constexpr MenuRow kMacroPageRows[] = {
    Submenu("Page1", "Page #&1", 0, true, 0, {}), Submenu("Page2", "Page #&2", 0, true, 0, {}),
    Submenu("Page3", "Page #&3", 0, true, 0, {}), Submenu("Page4", "Page #&4", 0, true, 0, {}),
    Submenu("Page5", "Page #&5", 0, true, 0, {}), Submenu("Page6", "Page #&6", 0, true, 0, {}),
    Submenu("Page7", "Page #&7", 0, true, 0, {}), Submenu("Page8", "Page #&8", 0, true, 0, {}),
    Submenu("Page9", "Page #&9", 0, true, 0, {}), Submenu("Page10", "Page #1&0", 0, true, 0, {}),
};
// MacroEditor::BuildItems puts each macro on the page numbered by its index divided by kPageSize.
// With a head too few, the last macros would have no page to go to, so a wrong count stops the
// build.
static_assert(std::size(kMacroPageRows) == TMacroOrder::kPageCount);

// The game's equipment slot numbers follow its own order, not the menu's.
constexpr MenuRow kInventoryRows[] = {
    Action("Ear1", "Ear #1 (Left)", hotkey::kInventory, 1),
    Action("Ear2", "Ear #2 (Right)", hotkey::kInventory, 4),
    Action("Head1", "Head", hotkey::kInventory, 2),
    Action("Face1", "Face", hotkey::kInventory, 3),
    Action("Neck1", "Neck", hotkey::kInventory, 5),
    Action("Shoulders1", "Shoulders", hotkey::kInventory, 6),
    Action("Arms1", "Arms", hotkey::kInventory, 7),
    Action("Back1", "Back", hotkey::kInventory, 8),
    Action("Chest1", "Chest", hotkey::kInventory, 17),
    Action("Wrist1", "Wrist #1 (Left)", hotkey::kInventory, 9),
    Action("Wrist2", "Wrist #2 (Right)", hotkey::kInventory, 10),
    Action("Hands1", "Hands", hotkey::kInventory, 12),
    Action("Finger1", "Finger #1 (Left)", hotkey::kInventory, 15),
    Action("Finger2", "Finger #2 (Right)", hotkey::kInventory, 16),
    Action("Waist1", "Waist", hotkey::kInventory, 20),
    Action("Legs1", "Legs", hotkey::kInventory, 18),
    Action("Feet1", "Feet", hotkey::kInventory, 19),
    Action("PrimaryWeapon1", "Primary Weapon", hotkey::kInventory, 13),
    Action("SecondaryWeapon1", "Secondary Weapon", hotkey::kInventory, 14),
    Action("RangedWeapon1", "Ranged Weapon", hotkey::kInventory, 11),
    Action("AmmoSlot1", "Ammo Slot", hotkey::kInventory, 21),
    Separator("N5", 1),
    Action("Inventory1", "Inventory #1", hotkey::kInventory, 22),
    Action("Inventory2", "Inventory #2", hotkey::kInventory, 23),
    Action("Inventory3", "Inventory #3", hotkey::kInventory, 24),
    Action("Inventory4", "Inventory #4", hotkey::kInventory, 25),
    Action("Inventory5", "Inventory #5", hotkey::kInventory, 26),
    Action("Inventory6", "Inventory #6", hotkey::kInventory, 27),
    Action("Inventory7", "Inventory #7", hotkey::kInventory, 28),
    Action("Inventory8", "Inventory #8", hotkey::kInventory, 29),
};

// Here the menu's order and the item numbers agree, from 0 to 11. The number is still written in
// each row and not taken from its position, so moving a row changes where it is shown and not what
// it does.
constexpr MenuRow kMainRows[] = {
    Action("Who1", "Who", hotkey::kMainWindow, 0),
    Action("InviteFollow1", "Invite/Follow", hotkey::kMainWindow, 1),
    Action("Disband1", "Disband", hotkey::kMainWindow, 2),
    Action("Camp1", "Camp", hotkey::kMainWindow, 3),
    Action("SitStand1", "Sit/Stand", hotkey::kMainWindow, 4),
    Action("WalkRun1", "Walk/Run", hotkey::kMainWindow, 5),
    Action("Help1", "Help", hotkey::kMainWindow, 6),
    Action("Options1", "Options", hotkey::kMainWindow, 7),
    Action("View1", "View", hotkey::kMainWindow, 8),
    Action("Persona1", "Persona", hotkey::kMainWindow, 9),
    Action("Spells1", "Spells", hotkey::kMainWindow, 10),
    Action("Effects1", "Effects", hotkey::kMainWindow, 11),
};

// "Spell #1" is item 0 and "Spell #8" item 7. "Skill #1" is item 0 as well; the category passed
// with the item is what separates the two.
constexpr MenuRow kSpellGemRows[] = {
    Action("Spell1", "Spell #1", hotkey::kSpellGems, 0),
    Action("Spell2", "Spell #2", hotkey::kSpellGems, 1),
    Action("Spell3", "Spell #3", hotkey::kSpellGems, 2),
    Action("Spell4", "Spell #4", hotkey::kSpellGems, 3),
    Action("Spell5", "Spell #5", hotkey::kSpellGems, 4),
    Action("Spell6", "Spell #6", hotkey::kSpellGems, 5),
    Action("Spell7", "Spell #7", hotkey::kSpellGems, 6),
    Action("Spell8", "Spell #8", hotkey::kSpellGems, 7),
};

// The top level is disabled at start and enabled while a file is open. CombatHK carries 1,
// so a slot holding the code 1 shows "&Combat".
constexpr MenuRow kHotKeyRows[] = {
    HotKeyAction("EmptyHK", "Empty", kEmptyHotKey, false),
    Separator("N3", 1),
    Submenu("CombatHK", "&Combat", 1, false, 1, kCombatRows),
    Submenu("AbilitiesHK", "A&bilities", 0, false, 1, kAbilitiesRows),
    Submenu("MacrosHK", "M&acros", 0, false, 1, kMacroPageRows),
    Submenu("InventoryHK", "&Inventory", 0, false, 1, kInventoryRows),
    Submenu("MainHK", "&Main", 0, false, 1, kMainRows),
    Submenu("SpellGemsHK", "&Spell Gems", 0, false, 1, kSpellGemRows),
};

// ---- PopupMenu2: skills ----

// Ability skills, then combat skills. The disabled skills carry Tag 0 like the separators, so
// the code 0 reads as the first separator's "-".
constexpr MenuRow kSkillRows[] = {
    Skill("Empty1", "Empty", 0xFFFF),
    Separator("N8", 0),
    DisabledSkill("ApplyPoison1", "Apply Poison"),
    Skill("Beg1", "Beg", 0x4300),
    Skill("BindWound1", "Bind Wound", 0x0900),
    DisabledSkill("DisarmTraps1", "Disarm Traps"),
    Skill("Fishing1", "Fishing", 0x3700),
    Skill("Forage1", "Forage", 0x1B00),
    Skill("Hide1", "Hide", 0x1D00),
    Skill("LayHands1", "Lay Hands", 0x6B00),
    Skill("Mend1", "Mend", 0x2000),
    DisabledSkill("PickLock1", "Pick Lock"),
    DisabledSkill("PickPocket1", "Pick Pocket"),
    Skill("SenseHeading1", "Sense Heading", 0x2800),
    Skill("Sneak1", "Sneak", 0x2A00),
    Skill("SummonWarder1", "Summon Warder", 0x7200),
    Skill("Track1", "Track", 0x3500),
    Separator("N9", 0),
    DisabledSkill("Backstab1", "Backstab"),
    Skill("Bash1", "Bash", 0x0A00),
    DisabledSkill("Disarm1", "Disarm"),
    DisabledSkill("DragonPunch1", "Dragon Punch/Tail Rake",
                  "Iksar get Tail Rake, everyone else gets Dragon Punch"),
    Skill("EagleStrike1", "Eagle Strike", 0x1700),
    Skill("FeignDeath1", "Feign Death", 0x1900),
    Skill("FlyingKick1", "Flying Kick", 0x1A00),
    Skill("HarmTouch1", "Harm Touch", 0x6900),
    Skill("Kick1", "Kick", 0x1E00),
    Skill("RoundKick1", "Round Kick", 0x2600),
    Skill("Slam1", "Slam", 0x6F00),
    Skill("TigerClaw1", "Tiger Claw", 0x3400),
    Skill("Taunt1", "Taunt", 0x4900),
};

// ---- PopupMenu3: colour swatches ----

constexpr MenuRow kColorRows[] = {
    Swatch("Color01", "Color0", 0),    Swatch("Color11", "Color1", 1),
    Swatch("Color21", "Color2", 2),    Swatch("Color31", "Color3", 3),
    Swatch("Color41", "Color4", 4),    Swatch("Color51", "Color5", 5),
    Swatch("Color61", "Color6", 6),    Swatch("Color71", "Color7", 7),
    Swatch("Color81", "Color8", 8),    Swatch("Color91", "Color9", 9),
    Swatch("Color101", "Color10", 10), Swatch("Color111", "Color11", 11),
    Swatch("Color121", "Color12", 12), Swatch("Color131", "Color13", 13),
    Swatch("Color141", "Color14", 14), Swatch("Color151", "Color15", 15),
    Swatch("Color161", "Color16", 16), Swatch("Color171", "Color17", 17),
    Swatch("Color181", "Color18", 18), Swatch("Color191", "Color19", 19),
};
// Ties the swatches to the palette, so a colour added to one and not the other stops the build.
// Only the count is compared: the indexes themselves have to be kept at 0 to 19, without gaps or
// repeats, when rows are edited.
static_assert(std::size(kColorRows) == kPaletteSize);

}  // namespace

// Gives the eight top-level rows only. The actions lie in each row's children, so code that looks
// for a hotkey code has to go down into them. The page heads have no children here, and macro
// codes are therefore not found in the table.
std::span<const MenuRow> HotKeyMenuRows() {
    return kHotKeyRows;
}
// A flat list: no row has children, so one pass sees every skill, separators and disabled ones
// included.
std::span<const MenuRow> SkillMenuRows() {
    return kSkillRows;
}
// Row i carries tag i, so a row's position and its colour index are the same number.
std::span<const MenuRow> ColorMenuRows() {
    return kColorRows;
}

}  // namespace tarnel::ui
