// The start-up listing of a crowded game folder: 1,000 characters among the game's own files,
// with the server-names file beside the program.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Scene.h"
#include "WinePrefix.h"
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

// The game folder looked up in a home folder whose Wine and Steam files are as large and as odd
// as the look-up lets them be: a registry of line breaks just under the size that is read,
// another file of line breaks named system.reg, one past that size, a library list of 1 MiB of
// "{", and last the prefix that names the game with a "Path" of 65,536 parts.
void BM_GameFolderHostileHome(benchmark::State& state) {
    namespace fs = std::filesystem;
    TempDir home;
    constexpr std::size_t kLargestRead = 32u << 20;
    tarnel::test::MakeWinePrefix(home.Root() / ".wine", std::string(tarnel::test::kRegistryHeader) +
                                                            std::string(kLargestRead - 100, '\n'));
    tarnel::test::MakeWinePrefix(home.Root() / "Games/lines", std::string(kLargestRead, '\n'));
    const fs::path large = tarnel::test::MakeWinePrefix(home.Root() / "Games/large", "");
    fs::resize_file(large / "system.reg", 2 * kLargestRead);
    const fs::path steam = home.Root() / ".local/share/Steam/steamapps";
    fs::create_directories(steam);
    tarnel::test::WriteText((steam / "libraryfolders.vdf").string(), std::string(1u << 20, '{'));
    std::string path = "C:";
    for (int i = 0; i < 65536; ++i) {
        path += "\\\\a";
    }
    tarnel::test::MakeWinePrefix(home.Root() / "Games/named",
                                 tarnel::test::GameRegistry("\"Path\"=\"" + path + "\""));
    const tarnel::test::ScopedEnvironment environment({{"HOME", home.Path()}});
    for (auto _ : state) {
        const std::string folder = discovery::GameFolder();
        if (folder.size() < 65536 * 2) {
            state.SkipWithError("the game folder was not found");
        }
    }
}
BENCHMARK(BM_GameFolderHostileHome)->UseRealTime()->Unit(benchmark::kMillisecond);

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
