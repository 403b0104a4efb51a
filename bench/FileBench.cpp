// Saving a character and moving its macros through the exchange file, each beside a floor that
// does the same work with the fewest calls that can: a durable write for a durable write, a plain
// read for a read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>

#include "Scene.h"
#include "model/History.h"
#include "model/Tarnels.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "ui/KeptVersions.h"
#include "ui/Unit1.h"

namespace tarnel::bench {

namespace {

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0;
}

// The whole file, read with the fewest calls; empty when it can't be read.
std::string ReadWhole(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        text.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return text;
}

// The least a durable write that never truncates the target can do: the bytes to a new file
// beside it, fsync, rename over the target, fsync of the folder.
bool DurableWrite(const std::string& folder, const std::string& target, const void* data,
                  std::size_t size) {
    const std::string temporary = target + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, data, size) == static_cast<ssize_t>(size);
    const bool synced = written && ::fsync(fd) == 0;
    return fd >= 0 && ::close(fd) == 0 && synced &&
           std::rename(temporary.c_str(), target.c_str()) == 0 && SyncFolder(folder);
}

// Times a step and its floor in turn, iteration by iteration, the order alternating: the time
// an fsync takes here drifts by half and more between bursts of writes, and measured apart the
// two would meet different disks. The step's time is the iteration's; the floor's is the counter
// "floor", in seconds per iteration. prepare runs before each pair, untimed.
template <typename Prepare, typename Step, typename Floor>
void Paired(benchmark::State& state, Prepare prepare, Step step, Floor floor) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    double floorSeconds = 0;
    bool stepFirst = true;
    for (auto _ : state) {
        prepare();
        double stepTime = 0;
        double floorTime = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = Clock::now();
            if ((turn == 0) == stepFirst) {
                step();
                stepTime = seconds(Clock::now() - start);
            } else {
                if (!floor()) {
                    state.SkipWithError("the floor failed");
                    return;
                }
                floorTime = seconds(Clock::now() - start);
            }
        }
        stepFirst = !stepFirst;
        state.SetIterationTime(stepTime);
        floorSeconds += floorTime;
    }
    state.counters["floor"] = benchmark::Counter(floorSeconds, benchmark::Counter::kAvgIterations);
}

// The least a durable write of a new file that never replaces one can do: the bytes to a
// temporary file beside it, fsync, a link into place, the temporary unlinked, fsync of the
// folder.
bool DurableNewFile(const std::string& folder, const std::string& target, const void* data,
                    std::size_t size) {
    const std::string temporary = folder + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, data, size) == static_cast<ssize_t>(size);
    const bool synced = written && ::fsync(fd) == 0;
    const bool closed = fd >= 0 && ::close(fd) == 0;
    const bool linked = closed && synced && ::link(temporary.c_str(), target.c_str()) == 0;
    return ::unlink(temporary.c_str()) == 0 && linked && SyncFolder(folder);
}

// ---- Save ----

// File > Save once the backup exists, the case of every save after a character's first, with
// the character's 100 versions already kept, so that each save also drops the oldest. Beside
// it, its floor of the same durability: the file read, a new file written durably with what
// was read, and the record written durably over a file of its own.
void BM_Save(benchmark::State& state) {
    Scene scene(1, PlayedCharacter());
    scene.Start();
    scene.Entry(0)->trigger();
    QAction* save = scene.Action("Save1");
    if (files::CopyFileNew(scene.Character(0), files::ChangeFileExt(scene.Character(0), ".bak"))
            .Status != files::CopyStatus::Copied) {
        state.SkipWithError("no backup to start from");
    }
    {
        const TTarnels kept(scene.Character(0));
        const auto hourAgo = std::chrono::system_clock::now() - std::chrono::hours(1);
        for (int i = 0; i < kKeptVersions; ++i) {
            if (KeepVersion(ui::HistoryFolder(), kept, kKeptVersions,
                            hourAgo + std::chrono::seconds(i))
                    .Status != KeepStatus::Kept) {
                state.SkipWithError("no versions to start from");
                break;
            }
        }
    }
    TempDir dir;
    TempDir versions;
    const Bytes image = PlayedCharacter();
    const std::string path = dir.File(CharacterFileName(0, Scene::kServers));
    tarnel::test::WriteBytes(path, image);
    int version = 0;
    Paired(
        state, [] {}, [save] { save->trigger(); },
        [&] {
            const std::string copy = ReadWhole(path);
            const std::string target = versions.File(std::to_string(++version) + ".opt");
            return DurableNewFile(versions.Path(), target, copy.data(), copy.size()) &&
                   DurableWrite(dir.Path(), path, image.data(), image.size());
        });
    scene.Check(state);
}
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The model's save alone, without the window's backup and version steps, beside its floor:
// the record written durably over a file of its own.
void BM_SaveAlone(benchmark::State& state) {
    TempDir dir;
    const Bytes image = PlayedCharacter();
    const std::string character = dir.File("Bob_alpha.opt");
    const std::string path = dir.File("Floor_alpha.opt");
    tarnel::test::WriteBytes(character, image);
    tarnel::test::WriteBytes(path, image);
    TTarnels opts(character);
    Paired(
        state, [] {}, [&] { opts.Save(); },
        [&] { return DurableWrite(dir.Path(), path, image.data(), image.size()); });
}
BENCHMARK(BM_SaveAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A character's first save, which copies the file to its backup first, then keeps its version.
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

// The first save's floor: the file read and written durably to its backup and to a new file
// (its version), then the save floor.
void BM_SaveMakingBackupFloor(benchmark::State& state) {
    TempDir dir;
    TempDir versions;
    const Bytes image = PlayedCharacter();
    const std::string path = dir.File(CharacterFileName(0, Scene::kServers));
    const std::string backup = files::ChangeFileExt(path, ".bak");
    tarnel::test::WriteBytes(path, image);
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(backup);
        state.ResumeTiming();
        const std::string copy = ReadWhole(path);
        const std::string target = versions.File(std::to_string(++version) + ".opt");
        if (!DurableWrite(dir.Path(), backup, copy.data(), copy.size()) ||
            !DurableNewFile(versions.Path(), target, copy.data(), copy.size()) ||
            !DurableWrite(dir.Path(), path, image.data(), image.size())) {
            state.SkipWithError("floor first save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveMakingBackupFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- Macro exchange file ----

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

// Export into a new file, beside its floor: the same text written durably.
void BM_ExportMacros(benchmark::State& state) {
    Exchange exchange;
    const std::string text = tarnel::test::ReadText(exchange.exported);
    const std::string floorTarget = exchange.dir.File("floor.tnm");
    Paired(
        state,
        [&] {
            std::filesystem::remove(exchange.target);
            std::filesystem::remove(floorTarget);
        },
        [&] { exchange.opts->ExportMacros(exchange.target); },
        [&] { return DurableWrite(exchange.dir.Path(), floorTarget, text.data(), text.size()); });
}
BENCHMARK(BM_ExportMacros)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The import's floor: the file read whole and split into its lines, each kept as a string as
// any reader that keeps lines does. False when nothing was read.
bool ReadLines(const std::string& path) {
    const std::string text = ReadWhole(path);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text, start, end - start);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    benchmark::DoNotOptimize(lines.data());
    return !lines.empty();
}

// Import beside its floor, paired as export is: measured apart, the two met heaps and caches
// left in different states by the rows run between them, and their ratio swung by half.
void BM_ImportMacros(benchmark::State& state) {
    Exchange exchange;
    Paired(
        state, [] {}, [&] { exchange.opts->ImportMacros(exchange.exported); },
        [&] { return ReadLines(exchange.exported); });
}
BENCHMARK(BM_ImportMacros)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
