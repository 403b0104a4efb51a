// The start-up listing of a crowded game folder: 1,000 characters among the game's own files,
// with the server-names file beside the program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>

#include "Scene.h"
#include "discovery/Discovery.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "ui/Unit1.h"

namespace tarnel::bench {

namespace {

using discovery::OptFileEntry;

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

// The listing as it would be if the server-names file were read once for all files rather
// than once per file. Only here, to weigh what the re-reading costs; the program keeps it.
std::vector<OptFileEntry> ListReadingNamesOnce(const std::string& gameFolder,
                                               const std::string& programFolder) {
    const std::string namesFile = programFolder + discovery::kServerNamesFile;
    std::optional<IniFile> names;
    if (files::FileExists(namesFile)) {
        names.emplace(namesFile);
    }
    std::vector<OptFileEntry> entries;
    for (const std::string& name : files::FindFiles(gameFolder, discovery::kOptFilePattern)) {
        std::string caption = name;
        if (names) {
            std::string character;
            std::string rest = name;
            for (std::size_t p = rest.find('_'); p != std::string::npos; p = rest.find('_')) {
                character += rest.substr(0, p);
                rest = " " + rest.substr(p + 1);
            }
            const std::size_t dot = rest.find('.');
            const std::string server = dot == std::string::npos ? "" : rest.substr(0, dot);
            // The display name: the character part, a blank, then " (" and the long name.
            caption =
                character + "  (" +
                names->ReadString(discovery::kServerNamesSection, server, "Server: " + server) +
                ")";
        }
        entries.push_back({gameFolder + name, caption});
    }
    return entries;
}

void BM_ListOptFiles(benchmark::State& state) {
    Folders folders(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            discovery::ListOptFiles(folders.game.Path(), folders.program.Path()));
    }
}
BENCHMARK(BM_ListOptFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ListOptFilesNamesReadOnce(benchmark::State& state) {
    Folders folders(true);
    const auto expected = discovery::ListOptFiles(folders.game.Path(), folders.program.Path());
    const auto variant = ListReadingNamesOnce(folders.game.Path(), folders.program.Path());
    const auto same = [](const OptFileEntry& a, const OptFileEntry& b) {
        return a.Path == b.Path && a.Caption == b.Caption;
    };
    if (!std::equal(expected.begin(), expected.end(), variant.begin(), variant.end(), same)) {
        state.SkipWithError("the variant lists other captions than the program");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListReadingNamesOnce(folders.game.Path(), folders.program.Path()));
    }
}
BENCHMARK(BM_ListOptFilesNamesReadOnce)->UseRealTime()->Unit(benchmark::kMillisecond);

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
