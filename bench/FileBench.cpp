// Saving a character and moving its macros through the exchange file, each beside a floor that
// moves the same bytes with the fewest calls that can.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>

#include "Scene.h"
#include "model/Tarnels.h"
#include "platform/Files.h"
#include "ui/Unit1.h"

namespace tarnel::bench {

namespace {

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0;
}

// ---- Save ----

// File > Save once the backup exists: the case of every save after a character's first.
void BM_Save(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    QAction* save = scene.Action("Save1");
    if (files::CopyFileNew(scene.Character(0), files::ChangeFileExt(scene.Character(0), ".bak"))
            .Status != files::CopyStatus::Copied) {
        state.SkipWithError("no backup to start from");
    }
    for (auto _ : state) {
        save->trigger();
    }
    scene.Check(state);
}
BENCHMARK(BM_Save)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A character's first save, which copies the file to its backup first.
void BM_SaveMakingBackup(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    QAction* save = scene.Action("Save1");
    const std::string backup = files::ChangeFileExt(scene.Character(0), ".bak");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(backup);
        state.ResumeTiming();
        save->trigger();
    }
    scene.Check(state);
}
BENCHMARK(BM_SaveMakingBackup)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The least a save that never truncates the file can do: the record to a new file beside it,
// fsync, rename over the old one; durable also syncs the folder, as Save does.
void RunSaveFloor(benchmark::State& state, bool durable) {
    TempDir dir;
    const Bytes image = PlayedCharacter();
    const std::string path = dir.File(CharacterFileName(0, Scene::kServers));
    const std::string temporary = path + ".new";
    tarnel::test::WriteBytes(path, image);
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && ::write(fd, image.data(), image.size()) ==
                                            static_cast<ssize_t>(image.size());
        if (!written || ::fsync(fd) != 0 || ::close(fd) != 0 ||
            std::rename(temporary.c_str(), path.c_str()) != 0 ||
            (durable && !SyncFolder(dir.Path()))) {
            state.SkipWithError("floor save failed");
            break;
        }
    }
}

void BM_SaveFloor(benchmark::State& state) {
    RunSaveFloor(state, false);
}
BENCHMARK(BM_SaveFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SaveDurableFloor(benchmark::State& state) {
    RunSaveFloor(state, true);
}
BENCHMARK(BM_SaveDurableFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- Macro exchange file ----

// The exchange file of the played character, as lines with their line ends.
std::vector<std::string> ExchangeLines(const std::string& path) {
    const std::string text = tarnel::test::ReadText(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// A model of the played character and its exchange file, written once.
struct Exchange {
    TempDir dir;
    std::string exported = dir.File("tarnel-macros.tnm");
    std::string target = dir.File("out.tnm");
    Bytes image = PlayedCharacter();
    std::string character = dir.File("Bob_alpha.opt");
    std::unique_ptr<TTarnels> opts;

    Exchange() {
        tarnel::test::WriteBytes(character, image);
        opts = std::make_unique<TTarnels>(character);
        opts->ExportMacros(exported);
    }
};

void BM_ExportMacros(benchmark::State& state) {
    Exchange exchange;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(exchange.target);
        state.ResumeTiming();
        exchange.opts->ExportMacros(exchange.target);
    }
}
BENCHMARK(BM_ExportMacros)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same text written line by line with a plain stream.
void BM_ExportFloor(benchmark::State& state) {
    Exchange exchange;
    const std::vector<std::string> lines = ExchangeLines(exchange.exported);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(exchange.target);
        state.ResumeTiming();
        std::ofstream out(exchange.target, std::ios::binary);
        for (const std::string& line : lines) {
            out << line;
        }
        out.close();
        if (!out) {
            state.SkipWithError("floor export failed");
            break;
        }
    }
}
BENCHMARK(BM_ExportFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The plain stream floor made durable as the export's safe write is: a new file, fsync of it
// and of its folder, rename.
void BM_ExportDurableFloor(benchmark::State& state) {
    Exchange exchange;
    const std::vector<std::string> lines = ExchangeLines(exchange.exported);
    const std::string temporary = exchange.target + ".new";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(exchange.target);
        state.ResumeTiming();
        {
            std::ofstream out(temporary, std::ios::binary);
            for (const std::string& line : lines) {
                out << line;
            }
        }
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CLOEXEC);
        const bool done = fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0 &&
                          std::rename(temporary.c_str(), exchange.target.c_str()) == 0 &&
                          SyncFolder(exchange.dir.Path());
        if (!done) {
            state.SkipWithError("durable floor export failed");
            break;
        }
    }
}
BENCHMARK(BM_ExportDurableFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ImportMacros(benchmark::State& state) {
    Exchange exchange;
    for (auto _ : state) {
        exchange.opts->ImportMacros(exchange.exported);
    }
}
BENCHMARK(BM_ImportMacros)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same text read line by line with a plain stream.
void BM_ImportFloor(benchmark::State& state) {
    Exchange exchange;
    for (auto _ : state) {
        std::ifstream in(exchange.exported, std::ios::binary);
        std::string line;
        std::size_t characters = 0;
        while (std::getline(in, line)) {
            characters += line.size();
        }
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_ImportFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// File > Export > All Macros through the window, the dialog answered in code.
void BM_ExportCommand(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    QAction* exportAll = scene.Action("AllMacros1");
    const std::string target = scene.game.File("tarnel-macros.tnm");
    scene.dialogAnswer = QString::fromStdString(target);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(target);
        state.ResumeTiming();
        exportAll->trigger();
    }
    scene.Check(state);
}
BENCHMARK(BM_ExportCommand)->UseRealTime()->Unit(benchmark::kMicrosecond);

// File > Import > All Macros through the window: the model, the 240 menu captions, macro 1.
// Two exchange files take turns, so every import changes every caption.
void BM_ImportCommand(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    QAction* importAll = scene.Action("AllMacros2");
    const std::string sources[] = {scene.game.File("played.tnm"), scene.game.File("other.tnm")};
    TTarnels(scene.Character(0)).ExportMacros(sources[0]);
    {
        const std::string path = scene.game.File("Other_alpha.other");
        tarnel::test::WriteBytes(path, UnknownCodesCharacter());
        TTarnels(path).ExportMacros(sources[1]);
    }
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        scene.dialogAnswer = QString::fromStdString(sources[next]);
        next = 1 - next;
        state.ResumeTiming();
        importAll->trigger();
        state.PauseTiming();
        Scene::Settle();
        state.ResumeTiming();
    }
    scene.Check(state);
}
BENCHMARK(BM_ImportCommand)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarnel::bench
