// Opening a character: File > Open's entry until every editor shows the file, switching and
// closing, and the editors' own redraws as a player causes them. Where the open spends its time
// step by step, tools/bench --profile shows from the same open.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>

#include "Scene.h"
#include "controls/Popup.h"
#include "controls/SpinEdit.h"

namespace tarnel::bench {

namespace {

// File > Open's entry from no file open; File > Close and the paints that follow are untimed.
void OpenFrom(benchmark::State& state, const Bytes& image) {
    Scene scene(1, image);
    scene.Start();
    QAction* entry = scene.Entry(0);
    QAction* close = scene.Action("Close1");
    for (auto _ : state) {
        entry->trigger();
        state.PauseTiming();
        Scene::Settle();
        close->trigger();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}

void BM_Open(benchmark::State& state) {
    OpenFrom(state, PlayedCharacter());
}
BENCHMARK(BM_Open)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_OpenUnknownCodes(benchmark::State& state) {
    OpenFrom(state, UnknownCodesCharacter());
}
BENCHMARK(BM_OpenUnknownCodes)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Until the window has painted what the open changed.
void BM_OpenPainted(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    QAction* entry = scene.Entry(0);
    QAction* close = scene.Action("Close1");
    for (auto _ : state) {
        entry->trigger();
        Scene::Settle();
        state.PauseTiming();
        close->trigger();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_OpenPainted)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Picking another character while one is open: its close sequence, then its open.
void BM_SwitchCharacter(benchmark::State& state) {
    Scene scene(2, PlayedCharacter());
    scene.Start();
    QAction* entries[] = {scene.Entry(0), scene.Entry(1)};
    int next = 0;
    for (auto _ : state) {
        entries[next]->trigger();
        next = 1 - next;
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_SwitchCharacter)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Reading the character file into the model, on its own.
void BM_LoadCharacter(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    const std::string path = scene.Character(0);
    for (auto _ : state) {
        auto opts = std::make_unique<TTarnels>(path);
        benchmark::DoNotOptimize(opts->Data().data());
    }
}
BENCHMARK(BM_LoadCharacter)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- The editors' redraws, with the played character open ----

// Up, then Down, in a selector: each shows the next macro or hotkey page.
void StepSelector(benchmark::State& state, const char* selector) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    auto* spin = scene.Control<controls::SpinEdit>(selector);
    Qt::Key key = Qt::Key_Up;
    for (auto _ : state) {
        QTest::keyClick(spin, key);
        key = key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up;
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}

void BM_SelectMacro(benchmark::State& state) {
    StepSelector(state, "SpinEdit1");
}
BENCHMARK(BM_SelectMacro)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_TurnHotKeyPage(benchmark::State& state) {
    StepSelector(state, "SpinEdit3");
}
BENCHMARK(BM_TurnHotKeyPage)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The first skill's drop-down, picking Forage and Hide in turn: the menu marks the slot's item,
// the pick stores it and every skill field is redrawn.
void BM_PickSkill(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    auto* button = scene.Control<QAbstractButton>("SpeedButton12");
    const char* const items[] = {"Hide1", "Forage1"};
    int next = 0;
    scene.Set(controls::SetPopupChooser, [&](QMenu& menu, const QPoint&) -> QAction* {
        return menu.findChild<QAction*>(items[next]);
    });
    for (auto _ : state) {
        button->click();
        next = 1 - next;
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_PickSkill)->UseRealTime()->Unit(benchmark::kMicrosecond);

// File > Close with the played character open.
void BM_Close(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    QAction* entry = scene.Entry(0);
    QAction* close = scene.Action("Close1");
    for (auto _ : state) {
        state.PauseTiming();
        entry->trigger();
        Scene::Settle();
        state.ResumeTiming();
        close->trigger();
    }
    scene.Check(state);
}
BENCHMARK(BM_Close)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarnel::bench
