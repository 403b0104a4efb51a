// File > History on a character with the 100 versions a save keeps at most, each differing
// from the character in more macros than the one after it: from the command until the dialog
// has painted its list, with the newest version's items below it, then closed.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QDialog>

#include <chrono>
#include <string>

#include "Scene.h"
#include "controls/Modal.h"
#include "model/History.h"
#include "model/Tarnels.h"
#include "ui/KeptVersions.h"

namespace tarnel::bench {

namespace {

// Keeps kKeptVersions versions of the character's file, a second apart and ending a minute
// ago: version k has its first k + 1 macros relabelled and every hotkey emptied, then the
// file is put back as it was.
void KeepVersions(const std::string& path) {
    const Bytes original = tarnel::test::ReadBytes(path);
    const auto last = std::chrono::system_clock::now() - std::chrono::minutes(1);
    for (int k = 0; k < kKeptVersions; ++k) {
        TTarnels edited(path);
        for (int i = 0; i <= k; ++i) {
            TMacro macro = edited.GetMacro(i);
            macro.Label = "V" + std::to_string(k);
            edited.SetMacro(i, macro);
        }
        for (int slot = 0; slot < TTarnels::kHotKeyCount; ++slot) {
            edited.SetHotKey(slot, 0);
        }
        tarnel::test::WriteBytes(path, Bytes(edited.Data().begin(), edited.Data().end()));
        const TTarnels opened(path);
        KeepVersion(ui::HistoryFolder(), opened, kKeptVersions,
                    last - std::chrono::seconds(kKeptVersions - k));
    }
    tarnel::test::WriteBytes(path, original);
}

void BM_History(benchmark::State& state) {
    Scene scene(1, FullMacrosCharacter());
    KeepVersions(scene.Character(0));
    scene.Start();
    scene.Entry(0)->trigger();
    if (ListVersions(ui::HistoryFolder(), scene.Character(0)).size() !=
        static_cast<std::size_t>(kKeptVersions)) {
        state.SkipWithError("the versions were not kept");
        return;
    }
    QAction* history = scene.Action("History1");
    scene.Set(controls::SetModalRunner, Scene::ShowAndClose);
    for (auto _ : state) {
        history->trigger();
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_History)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarnel::bench
