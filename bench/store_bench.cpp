// Importing and loading saved draws at the largest sizes the archive allows.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "archive/draw_dates.h"
#include "bench_archives.h"
#include "store/draw_csv.h"
#include "store/draw_store.h"

namespace kesto5::bench {
namespace {

constexpr int kImportedRows = 32000;

// A file of 32,000 new draws, one a day from the day after the built-in archive's last.
const std::string& importFile() {
    static const std::string text = [] {
        std::string t = "date,n1,n2,n3,n4,n5,bonus\n";
        const int first = DrawArchive::builtIn().drawCount();
        for (int i = first; i < first + kImportedRows; ++i) {
            t += formatIsoDate(drawDateOf(i));
            for (const std::uint8_t cell : generatedHistory()[static_cast<std::size_t>(i)].cells) t += ',' + std::to_string(cell);
            t += '\n';
        }
        return t;
    }();
    return text;
}

std::string freshDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto5-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// What `import` does with the file: read it, plan it against the archive, store it in
// one transaction (into a store of its own each time).
void BM_Import32000Rows(benchmark::State& state) {
    const std::string& text = importFile();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = freshDirectory();
        state.ResumeTiming();
        const ImportPlan plan = planCsvImport(DrawArchive::builtIn(), text, false);
        DrawStore store(dir);
        if (!plan.problems.empty() || plan.added != kImportedRows || !store.saveAll(plan.rows).ok())
            state.SkipWithError("import failed");
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kImportedRows);
}
BENCHMARK(BM_Import32000Rows)->Unit(benchmark::kMillisecond);

// What every start does with such a store: check it and lay it over the archive.
void BM_LoadStoreOf32000Draws(benchmark::State& state) {
    const std::string dir = freshDirectory();
    const ImportPlan plan = planCsvImport(DrawArchive::builtIn(), importFile(), false);
    if (!DrawStore(dir).saveAll(plan.rows).ok()) state.SkipWithError("no store to load");
    for (auto _ : state) {
        DrawArchive archive = DrawArchive::builtIn();
        DrawStore store(dir);
        if (!store.loadInto(archive).ok() || archive.drawCount() != 529 + kImportedRows) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(archive);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadStoreOf32000Draws)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesto5::bench
