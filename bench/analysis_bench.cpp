#include <benchmark/benchmark.h>

#include "archive/draw_archive.h"

static void BM_LoadBuiltIn(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kesto5::DrawArchive::builtIn().drawCount());
}
BENCHMARK(BM_LoadBuiltIn);

BENCHMARK_MAIN();
