/*
 * Builds character records in memory and drives the real main window over them, so that a
 * benchmark times what a user action costs. The constructor writes one record image to every
 * character file and points the current folder, the program path and the message and dialog hooks
 * at this scene. Start must come before Entry, Action or Window, since these reach into the window
 * it creates. Messages caught on the way collect in one list, which Check turns into a failed
 * benchmark after the timed loop.
 */
#include "Scene.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "controls/Dialogs.h"
#include "controls/ExceptionGuard.h"
#include "discovery/Discovery.h"
#include "model/HotKeyCode.h"
#include "model/Tarnels.h"
#include "platform/Paths.h"
#include "ui/Unit1.h"

namespace tarnel::bench {

namespace {

// Runs fill on a model of an all-zero record and returns the record it leaves.
template <typename Fill>
Bytes MakeImage(Fill fill) {
    // The model opens a file, so a zeroed record of full size has to exist first. The result is
    // copied from the model's own data, with no reading back of the file.
    TempDir dir;
    const std::string path = dir.File("Maker_alpha.opt");
    tarnel::test::WriteBytes(path, Bytes(TTarnels::kRecordSize, 0));
    TTarnels opts(path);
    fill(opts);
    return Bytes(opts.Data().begin(), opts.Data().end());
}

}  // namespace

Bytes FullMacrosCharacter() {
    return MakeImage([](TTarnels& opts) {
        for (int i = 0; i < TTarnels::kMacroCount; ++i) {
            TMacro macro;
            // The remainder keeps the number to two digits, so the name fits in seven characters:
            // macro 105 becomes "Macro5", which the resize pads to "Macro5+".
            macro.Label = "Macro" + std::to_string(i % 100);
            macro.Label.resize(TMacro::kLabelCapacity, '+');
            for (int line = 0; line < TMacro::kLineCount; ++line) {
                std::string text = "/say line " + std::to_string(line) + " of macro " +
                                   std::to_string(i) + ", written out to the end ";
                text.resize(TMacro::kLineCapacity, '.');
                macro.Lines[line] = text;
            }
            macro.Color = static_cast<std::uint8_t>(i % 20);
            opts.SetMacro(i, macro);
        }
        for (int slot = 0; slot < TTarnels::kHotKeyCount; ++slot) {
            opts.SetHotKey(slot, MacroHotKey(slot));
        }
    });
}

Bytes PlayedCharacter() {
    return MakeImage([](TTarnels& opts) {
        static const char* const kLabels[] = {"Assist", "Heal", "Pull", "Camp",  "Buff",
                                              "Sit",    "Med",  "Tank", "Nuke1", "Snare"};
        static const char* const kLines[] = {
            "/assist %t",        "/pause 5, /cast 3", "/g Incoming %t, stand by!",
            "/attack on",        "/sit on",           "/say Hail, %t. Need a buff?",
            "/camp desktop",     "/target %t",        "/g Mana check: %m",
            "/pause 20, /cast 8"};
        for (int i = 0; i < TTarnels::kMacroCount; ++i) {
            TMacro macro;
            macro.Label = kLabels[i % 10];
            // Macros hold one to five lines in turn. Macro 7 gets 7 % 5 + 1 = 3 lines, taken from
            // entries 7, 8 and 9 of the table; macro 9 gets five and wraps round to entries 0 to
            // 3.
            for (int line = 0; line <= i % TMacro::kLineCount; ++line) {
                macro.Lines[line] = kLines[(i + line) % 10];
            }
            macro.Color = static_cast<std::uint8_t>(i % 20);
            opts.SetMacro(i, macro);
        }
        const std::array<std::uint32_t, 10> firstPage = {MakeHotKeyCode(hotkey::kCombatActions, 0),
                                                         MakeHotKeyCode(hotkey::kAbilities, 0),
                                                         MacroHotKey(0),
                                                         MacroHotKey(57),
                                                         MacroHotKey(119),
                                                         MakeHotKeyCode(hotkey::kInventory, 17),
                                                         MakeHotKeyCode(hotkey::kMainWindow, 3),
                                                         MakeHotKeyCode(hotkey::kSpellGems, 7),
                                                         kEmptyHotKey,
                                                         MakeHotKeyCode(hotkey::kCombatSkills, 1)};
        for (int slot = 0; slot < TTarnels::kHotKeyCount; ++slot) {
            opts.SetHotKey(slot, slot < 10 ? firstPage[slot] : MacroHotKey(slot));
        }
        // Forage, Hide, Sneak, Sense Heading, Track, Fishing; Bash, Kick, Taunt, Slam.
        const std::array<std::uint16_t, 10> skills = {0x1B00, 0x1D00, 0x2A00, 0x2800, 0x3500,
                                                      0x3700, 0x0A00, 0x1E00, 0x4900, 0x6F00};
        // The index is not checked, so the table above needs an entry for each of the kSkillCount
        // slots.
        for (int slot = 0; slot < TTarnels::kSkillCount; ++slot) {
            opts.SetSkill(slot, skills[slot]);
        }
        // The space after each hex escape also ends it; a letter from a to f there would be read
        // as part of the number.
        opts.SetInspection("Caf\xE9 owner in Qeynos, 5 \x80 a cup.\r\nAsk for the special.");
    });
}

Bytes UnknownCodesCharacter() {
    return MakeImage([](TTarnels& opts) {
        for (int i = 0; i < TTarnels::kMacroCount; ++i) {
            TMacro macro;
            // Adding 10 gives two digits for every macro, so labels are seven characters without
            // padding: macro 95 becomes "Macro15".
            macro.Label = "Macro" + std::to_string(10 + i % 90);
            for (std::string& line : macro.Lines) {
                line = std::string(TMacro::kLineCapacity, 'x');
            }
            opts.SetMacro(i, macro);
        }
        // Category 9 is none of the game's, so no menu item carries these codes.
        for (int slot = 0; slot < TTarnels::kHotKeyCount; ++slot) {
            opts.SetHotKey(slot, MakeHotKeyCode(9, slot));
        }
        for (int slot = 0; slot < TTarnels::kSkillCount; ++slot) {
            opts.SetSkill(slot, static_cast<std::uint16_t>(0x7F00 + slot));
        }
        opts.SetInspection(std::string(layout::kInspection.Capacity, 'i'));
    });
}

std::string ServerNames(int servers) {
    std::string text = "[EQServerNames]\r\n";
    for (int k = 0; k < servers; ++k) {
        text += "server" + std::to_string(k) + "=The Server Called " + std::to_string(k) + "\r\n";
    }
    return text;
}

// With 40 servers, index 8 gives server8, index 40 wraps to server0, and index 7 gives server41,
// past the last listed name, server39. The index in the name keeps files apart when they share a
// server.
std::string CharacterFileName(int index, int servers) {
    // One server in eight is missing from the names file, so its entries show the default.
    const int server = index % 8 == 7 ? servers + 1 : index % servers;
    return "Character" + std::to_string(index) + "_server" + std::to_string(server) + ".opt";
}

Scene::Scene(int characters, const Bytes& image) {
    for (int i = 0; i < characters; ++i) {
        tarnel::test::WriteBytes(Character(i), image);
    }
    tarnel::test::WriteText(program.File(discovery::kServerNamesFile), ServerNames(kServers));
    // The capture reads the current folder here, before the next statement changes it.
    seams_.OnRestore(
        [folder = std::filesystem::current_path()] { std::filesystem::current_path(folder); });
    std::filesystem::current_path(game.Root());
    seams_.Set(files::testing::SetProgramPath, program.File("tarnel"));
    seams_.Set(controls::SetErrorSink,
               [this](const QString& message, const QString&) { errors_ << message; });
    seams_.Set(controls::SetInformationSink, [](const QString&, const QString&) {});
    // A warning (no backup, no version kept) means the figure is not of the work it names.
    seams_.Set(controls::SetWarningSink, [this](const QString& caption, const QString& text) {
        errors_ << caption + ": " + text;
    });
    // The answer is read when a dialog asks, so a benchmark can set dialogAnswer after the scene
    // is built.
    seams_.Set(controls::SetFileDialogAnswer,
               [this](const controls::FileDialog&) { return dialogAnswer; });
}

// The window goes first, while the hooks that point into this scene are still in place. The hooks
// are then restored before the members they use are destroyed.
Scene::~Scene() {
    Stop();
    seams_.Restore();
}

ui::TForm1& Scene::Start() {
    // Without the About box, which start-up makes only after the window's own start-up.
    window_ = std::make_unique<ui::TForm1>(ui::TForm1::AboutBoxFactory{});
    window_->show();
    Settle();
    return *window_;
}

// Does no harm when no window exists, so the destructor can call it after an explicit Stop.
void Scene::Stop() {
    window_.reset();
    Settle();
}

// The index is a position among the submenu's actions, and has to be within their number.
QAction* Scene::Entry(int index) const {
    auto* entries = window_->findChild<QMenu*>("OpenEntries");
    emit entries->aboutToShow();  // the entries are made when the submenu is shown
    return entries->actions().at(index);
}

QAction* Scene::Action(const char* name) const {
    return Found(window_->findChild<QAction*>(name), name);
}

void Scene::NoSuchObject(const char* name) {
    std::fprintf(stderr, "The window has nothing named %s\n", name);
    std::abort();
}

// processEvents leaves deferred deletes alone, so they are sent separately, and second, to include
// objects released while the events ran.
void Scene::Settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Uses show instead of exec, which would wait for a user. Settling before the reject puts the
// painting inside the caller's timing, and the result is that of a cancelled dialog.
int Scene::ShowAndClose(QDialog& dialog) {
    dialog.show();
    Settle();
    dialog.reject();
    return QDialog::Rejected;
}

void Scene::Check(benchmark::State& state) const {
    if (!errors_.isEmpty()) {
        // Static, so the characters passed to the benchmark state outlive this call. Only the
        // first message is reported.
        static std::string message;
        message = errors_.constFirst().toStdString();
        state.SkipWithError(message.c_str());
    }
}

}  // namespace tarnel::bench
