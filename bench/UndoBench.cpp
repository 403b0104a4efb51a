// Edit > Undo and Redo of an import of 120 macros through the window: the model goes back and
// forth, and every editor (the 240 menu captions, the macro editor, the hotkey page, the skills
// and the memo) shows what it holds, as the player sees it after either.
#include <benchmark/benchmark.h>

#include <QAction>

#include "Scene.h"
#include "model/Tarnels.h"

namespace tarnel::bench {

namespace {

void BM_UndoRedoImport(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    // Macros that differ from the character's in every label and line.
    const std::string source = scene.game.File("other.tnm");
    {
        const std::string path = scene.game.File("Other_alpha.other");
        tarnel::test::WriteBytes(path, UnknownCodesCharacter());
        TTarnels(path).ExportMacros(source);
    }
    scene.dialogAnswer = QString::fromStdString(source);
    scene.Action("AllMacros2")->trigger();
    QAction* undo = scene.Action("Undo1");
    QAction* redo = scene.Action("Redo1");
    for (auto _ : state) {
        undo->trigger();
        redo->trigger();
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    if (!undo->isEnabled()) {
        state.SkipWithError("the import left no step to undo");
    }
    scene.Check(state);
}
BENCHMARK(BM_UndoRedoImport)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarnel::bench
