#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "SeamGuard.h"
#include "TestFiles.h"
#include "ui/Unit1.h"

class QAction;
class QDialog;

namespace tarnel::bench {

using tarnel::test::Bytes;
using tarnel::test::TempDir;

// A character as a keen player keeps one: all 120 macros labelled and written, the first
// hotkey page bound to actions of every category (macros near the end of the menu included),
// the skill buttons set and a two-line inspection text.
Bytes PlayedCharacter();

// The worst case for the caption look-ups: every label at full length and no hotkey or skill
// code any menu item carries, so each look-up walks the whole menu.
Bytes UnknownCodesCharacter();

// Every macro written to the full: a seven-character label and five lines of 59 characters
// each, and every hotkey slot starting a macro.
Bytes FullMacrosCharacter();

// A server-names file of `servers` entries named server0, server1, ...
std::string ServerNames(int servers);

// Character file names that spread over `servers` servers, with one server the names file lacks.
std::string CharacterFileName(int index, int servers);

// A game folder holding characters and a program folder holding the server-names file, the
// game folder current (as on a machine without the game's registry key), and every dialog and
// message answered in code instead of shown.
class Scene {
  public:
    static constexpr int kServers = 40;

    Scene(int characters, const Bytes& image);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates and shows the main window, running its start-up, and paints it.
    ui::TForm1& Start();
    void Stop();
    ui::TForm1& Window() { return *window_; }
    QAction* Entry(int index) const;
    // The window's menu item or control of that object name, as a player reaches it.
    QAction* Action(const char* name) const;
    template <typename T>
    T* Control(const char* name) const {
        return Found(window_->findChild<T*>(name), name);
    }
    std::string Character(int index) const { return game.File(CharacterFileName(index, kServers)); }
    // Runs what the event loop has pending: the paint after a change, deferred deletes.
    static void Settle();
    // A modal runner for the dialogs timed: shows the dialog, lets it paint, and closes it.
    static int ShowAndClose(QDialog& dialog);
    // Fails the benchmark when a handler reported an error along the way.
    void Check(benchmark::State& state) const;
    // Sets a seam until the scene goes, as the tests do.
    template <typename Value, typename Given>
    void Set(Value (*set)(Value), Given&& value) {
        seams_.Set(set, std::forward<Given>(value));
    }

    TempDir game;
    TempDir program;
    std::optional<QString> dialogAnswer;  // what every file dialog returns

  private:
    // object, or the end of the run when the window has nothing of that name.
    template <typename T>
    static T* Found(T* object, const char* name) {
        if (object == nullptr) {
            NoSuchObject(name);
        }
        return object;
    }
    [[noreturn]] static void NoSuchObject(const char* name);

    QStringList errors_;
    tarnel::test::SeamGuard seams_;
    std::unique_ptr<ui::TForm1> window_;
};

}  // namespace tarnel::bench
