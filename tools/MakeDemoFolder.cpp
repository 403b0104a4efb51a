// Writes a demo game folder for trying the editor without the game installed:
//   tarnel-demo-folder <folder>
// Four characters on two servers, and an EQServerNames.ini that names one of the servers.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "model/HotKeyCode.h"
#include "model/RecordLayout.h"
#include "model/Tarnels.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace {

namespace hotkey = tarnel::hotkey;
namespace layout = tarnel::layout;
using tarnel::MacroHotKey;
using tarnel::MakeHotKeyCode;
using tarnel::TMacro;
using tarnel::TTarnels;

// The bytes the editor never touches get a recognisable pattern, so a round trip shows they
// came back unchanged.
std::vector<std::uint8_t> BaseImage(int seed) {
    std::vector<std::uint8_t> image(layout::kRecordSize, 0);
    for (std::size_t i = 0; i < layout::kHotKeys.Offset; ++i) {
        image[i] = static_cast<std::uint8_t>(0xA0 + i + seed);
    }
    for (std::size_t i = layout::kInspection.End(); i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 13 + seed);
    }
    return image;
}

void Fill(TTarnels& opts, int seed) {
    static const char* const kLabels[] = {"",     "G",     "Hi",     "Buf",
                                          "Heal", "Pull!", "Camp o", "Assist1"};
    static const char* const kLines[] = {"/say Hello, %t!", "/pause 10, /sit on", "/g Incoming!",
                                         "/assist %t", "/camp desktop"};
    for (int i = 0; i < layout::kMacros.Count; ++i) {
        if ((i + seed) % 3 == 2) {
            continue;  // leave some macros empty
        }
        TMacro macro;
        macro.Label = kLabels[(i + seed + 4) % 8];
        for (int line = 0; line < TMacro::kLineCount; ++line) {
            if (line <= (i + seed) % TMacro::kLineCount) {
                macro.Lines[line] = kLines[(line + i) % TMacro::kLineCount];
            }
        }
        macro.Color = static_cast<std::uint8_t>((i + seed) % 20);
        opts.SetMacro(i, macro);
    }
    TMacro odd;  // a colour the palette doesn't have, which must survive editing
    odd.Label = "Odd";
    odd.Lines[0] = "/em looks unusual";
    odd.Color = 42;
    opts.SetMacro(9, odd);

    const std::uint32_t hotKeys[] = {
        MakeHotKeyCode(hotkey::kCombatActions, 0),
        MakeHotKeyCode(hotkey::kCombatActions, 1),
        MakeHotKeyCode(hotkey::kCombatSkills, 0),
        MakeHotKeyCode(hotkey::kAbilities, 5),
        MacroHotKey(0),
        MacroHotKey(9),
        MakeHotKeyCode(hotkey::kInventory, 4),
        MakeHotKeyCode(hotkey::kInventory, 17),
        MakeHotKeyCode(hotkey::kMainWindow, 3),
        MakeHotKeyCode(hotkey::kSpellGems, 7),
        tarnel::kEmptyHotKey,
        0x00000000,  // all zero reads as empty
        0x0900AB00,  // no action carries this code
        0x80000000 | MacroHotKey(1),
    };
    for (int slot = 0; slot < layout::kHotKeys.Count; ++slot) {
        opts.SetHotKey(slot, tarnel::kEmptyHotKey);
    }
    int slot = 0;
    for (const std::uint32_t code : hotKeys) {
        opts.SetHotKey(slot + seed, code);
        ++slot;
    }

    // Forage, Hide, Sneak, empty, zero, an unknown code, Bash, Kick, Taunt, empty.
    const std::uint16_t skills[] = {0x1B00, 0x1D00, 0x2A00, 0xFFFF, 0x0000,
                                    0x1234, 0x0A00, 0x1E00, 0x4900, 0xFFFF};
    for (int i = 0; i < layout::kSkills.Count; ++i) {
        opts.SetSkill(i, skills[(i + seed) % layout::kSkills.Count]);
    }

    // Windows-1252: 0xE9 is e acute, 0x80 the euro sign; the file keeps CR LF line breaks.
    opts.SetInspection("Caf\xE9 owner, 5 \x80 a cup.\r\nAsk for the special.");
}

void WriteCharacter(const std::string& path, int seed) {
    const std::vector<std::uint8_t> base = BaseImage(seed);
    tarnel::files::SafeWriteFile(path, base);
    TTarnels opts(path);
    Fill(opts, seed);
    opts.Save();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tarnel-demo-folder <folder>\n";
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/' && folder.back() != '\\') {
        folder += tarnel::files::PathDelimiter();
    }
    try {
        std::filesystem::create_directories(folder);
        WriteCharacter(folder + "Bob_alpha.opt", 0);
        WriteCharacter(folder + "Alice_alpha.opt", 1);
        WriteCharacter(folder + "Mira_the_Bold_beta.opt", 2);
        WriteCharacter(folder + "Zed_beta.opt", 3);
        const std::string names = "[EQServerNames]\r\nalpha=Alpha Prime\r\n";
        tarnel::files::SafeWriteFile(
            folder + "EQServerNames.ini",
            std::span(reinterpret_cast<const std::uint8_t*>(names.data()), names.size()));
    } catch (const std::exception& error) {
        std::cerr << "tarnel-demo-folder: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
