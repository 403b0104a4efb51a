// The start-up listing of a crowded game folder: 1,000 characters among the game's own files,
// with the server-names file beside the program.
#include <benchmark/benchmark.h>

#include "Scene.h"
#include "discovery/Discovery.h"
#include "ui/Unit1.h"

namespace tarnel::bench {

namespace {

constexpr int kCharacters = 1000;
constexpr int kOtherFiles = 200;

// The game folder and the program folder of the listing benchmarks.
struct Folders {
    TempDir game;
    TempDir program;

    explicit Folders(bool withNames) {
        for (int i = 0; i < kCharacters; ++i) {
            tarnel::test::WriteText(game.File(CharacterFileName(i, Scene::kServers)), "");
        }
        for (int i = 0; i < kOtherFiles; ++i) {
            tarnel::test::WriteText(game.File("zone" + std::to_string(i) + ".s3d"), "");
        }
        if (withNames) {
            tarnel::test::WriteText(program.File(discovery::kServerNamesFile),
                                    ServerNames(Scene::kServers));
        }
    }
};

void BM_ListOptFiles(benchmark::State& state) {
    Folders folders(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            discovery::ListOptFiles(folders.game.Path(), folders.program.Path()));
    }
}
BENCHMARK(BM_ListOptFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ListOptFilesWithoutNames(benchmark::State& state) {
    Folders folders(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            discovery::ListOptFiles(folders.game.Path(), folders.program.Path()));
    }
}
BENCHMARK(BM_ListOptFilesWithoutNames)->UseRealTime()->Unit(benchmark::kMillisecond);

// The main window's creation, start-up included, until it has painted; the argument is the
// number of characters File > Open lists.
void BM_StartWindow(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), {});
    for (auto _ : state) {
        scene.Start();
        state.PauseTiming();
        scene.Stop();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_StartWindow)->Arg(4)->Arg(kCharacters)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tarnel::bench
