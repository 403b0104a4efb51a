// Figures for the core operations. Not tests: run `build/bench/tarnel_core_bench`.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <span>

#include "TestFiles.h"
#include "discovery/Discovery.h"
#include "model/Tarnels.h"

namespace {

using tarnel::TMacro;
using tarnel::TTarnels;
using tarnel::test::TempDir;

void WriteRecord(const std::string& path) {
    tarnel::test::WriteBytes(path, tarnel::test::PatternImage());
}

// Each iteration times one construction and destruction of a TTarnels; writing the record happens
// before the loop and isn't counted.
void BM_Create(benchmark::State& state) {
    TempDir dir;
    WriteRecord(dir.File("Bob_alpha.opt"));
    for (auto _ : state) {
        TTarnels opts(dir.File("Bob_alpha.opt"));
        benchmark::DoNotOptimize(opts.Data().data());
    }
}
BENCHMARK(BM_Create);

void BM_Save(benchmark::State& state) {
    TempDir dir;
    WriteRecord(dir.File("Bob_alpha.opt"));
    TTarnels opts(dir.File("Bob_alpha.opt"));
    for (auto _ : state) {
        opts.Save();
    }
}
// Wall-clock time, since CPU time would leave out any wait on the disk.
BENCHMARK(BM_Save)->UseRealTime();

void BM_GetSetAllMacros(benchmark::State& state) {
    TempDir dir;
    WriteRecord(dir.File("Bob_alpha.opt"));
    TTarnels opts(dir.File("Bob_alpha.opt"));
    for (auto _ : state) {
        for (int i = 0; i < TTarnels::kMacroCount; ++i) {
            // Every macro gets back the value just read from it, so no iteration feeds the next
            // one different macros.
            opts.SetMacro(i, opts.GetMacro(i));
        }
    }
}
BENCHMARK(BM_GetSetAllMacros);

void BM_ExportImport(benchmark::State& state) {
    TempDir dir;
    WriteRecord(dir.File("Bob_alpha.opt"));
    TTarnels opts(dir.File("Bob_alpha.opt"));
    for (auto _ : state) {
        // Makes each export create its file anew. On the first pass there is nothing to remove,
        // which is no error, and the removal is part of the measured time.
        std::filesystem::remove(dir.File("m.tnm"));
        opts.ExportMacros(dir.File("m.tnm"));
        opts.ImportMacros(dir.File("m.tnm"));
    }
}
BENCHMARK(BM_ExportImport)->UseRealTime();

void BM_ListThousandFiles(benchmark::State& state) {
    TempDir game;
    TempDir program;
    for (int i = 0; i < 1000; ++i) {
        // The remainder spreads the files over seven servers: i = 8 gives Char8_server1.opt, i =
        // 999 gives Char999_server5.opt.
        tarnel::test::WriteText(
            game.File("Char" + std::to_string(i) + "_server" + std::to_string(i % 7) + ".opt"), "");
    }
    // Names only server0 to server2, so 429 of the 1,000 files have an entry here and 571, on
    // server3 to server6, have none.
    tarnel::test::WriteText(program.File("EQServerNames.ini"),
                            "[EQServerNames]\r\nserver0=Zero\r\nserver1=One\r\nserver2=Two\r\n");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnel::discovery::ListOptFiles(game.Path(), program.Path()));
    }
}
BENCHMARK(BM_ListThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
