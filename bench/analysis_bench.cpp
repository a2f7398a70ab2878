/*
 * Times the analyses over whole archives. A benchmark fetches its archive before its timed loop,
 * so building the draws is not measured, and each iteration repeats the full computation and hands
 * the result to DoNotOptimize, without which the compiler could drop the work. Those that take an
 * ArchiveSource are registered by the macro near the end, once for the built-in archive and once
 * for the largest; the two BySize ones take a draw count as their argument instead, and the ticket
 * check always uses the largest archive.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analysis/backtest.h"
#include "analysis/conjunction_counts.h"
#include "analysis/cumulative_frequency.h"
#include "analysis/fairness_tests.h"
#include "analysis/frequency_counts.h"
#include "analysis/overdue_ratings.h"
#include "analysis/regression.h"
#include "analysis/skipping_habits.h"
#include "analysis/ticket_check.h"
#include "archive/draw_archive.h"
#include "archive/selection_state.h"
#include "bench_archives.h"

namespace {

using namespace kesto5;
using namespace kesto5::bench;


using ArchiveSource = const DrawArchive& (*)();

// A plain counter, neither a rate nor an average over the iterations, so the report shows the draw
// count itself beside the time.
void setDrawCount(benchmark::State& state, const DrawArchive& archive) {
    state.counters["draws"] = archive.drawCount();
}

void BM_FrequencyCounts(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) benchmark::DoNotOptimize(computeFrequencyCounts(archive, Span::past312, Bonus::included));
    setDrawCount(state, archive);
}

// What one paint of the regression view computes: the series, five fits and their texts.
void BM_Regression(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) {
        // Built once per iteration and shared by all the fits, so the time holds one pass for the
        // series, not one for each window.
        const OccurrenceSeries series = buildOccurrenceSeries(archive, 7, Bonus::included);
        // Windows are numbered from 1, so kSpanCount itself is included.
        for (int w = 1; w <= kSpanCount; ++w) {
            const RegressionResult result = regressWindow(series, spanOfNumber(w));
            RegressionTexts texts = formatRegressionTexts(result, spanOfNumber(w), Bonus::included);
            benchmark::DoNotOptimize(texts);
        }
    }
    setDrawCount(state, archive);
}

void BM_ConjunctionCounts(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) benchmark::DoNotOptimize(countConjunctions(archive, 7, Bonus::included, Span::past312));
    setDrawCount(state, archive);
}

void BM_OverdueRatings(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) benchmark::DoNotOptimize(computeOverdueRatings(archive, Bonus::included));
    setDrawCount(state, archive);
}

// Window 6 reads the whole history.
void BM_SkippingHabits(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) benchmark::DoNotOptimize(computeSkippingHabits(archive, 7, Bonus::included, Span::sinceFirstDraw));
    setDrawCount(state, archive);
}

// The frequency chart at the newest draw: counts over the whole history and the scale.
void BM_CumulativeChart(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) {
        // History indices start at 0, so an archive of 2048 draws passes 2047. An empty archive
        // would pass -1, so the source must hold at least one draw.
        const NumberCounts counts = cumulativeCounts(archive, archive.drawCount() - 1, Bonus::included);
        ChartScale scale = chartScaleOf(counts);
        benchmark::DoNotOptimize(scale);
    }
    setDrawCount(state, archive);
}

// What one paint of the trend graph computes: the series and its span label.
void BM_TrendSeries(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) {
        TrendSeries series = trendSeriesOf(archive, 0, archive.drawCount(), 7, Bonus::included);
        std::string label = trendSpanLabel(series.span);
        // Both results are kept: the label needs only series.span, so the rest of the series could
        // otherwise be dropped as unused.
        benchmark::DoNotOptimize(series);
        benchmark::DoNotOptimize(label);
    }
    setDrawCount(state, archive);
}

// The analyses over the whole history, on archives of growing size, to show that
// their cost grows linearly with the draws.
void BM_SkippingHabitsBySize(benchmark::State& state) {
    // The argument is the draw count, at most kMaxDrawCount, since the archive takes that many
    // draws from the start of one generated history. The 8192 archive thus begins with the same
    // draws as the 2048 one.
    const DrawArchive& archive = generatedArchive(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(computeSkippingHabits(archive, 7, Bonus::included, Span::sinceFirstDraw));
    // Gives the fit asked for by Complexity() its N; the draw count is the size against which the
    // times are set.
    state.SetComplexityN(state.range(0));
}

void BM_CumulativeChartBySize(benchmark::State& state) {
    const DrawArchive& archive = generatedArchive(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ChartScale scale = chartScaleOf(cumulativeCounts(archive, archive.drawCount() - 1, Bonus::included));
        benchmark::DoNotOptimize(scale);
    }
    state.SetComplexityN(state.range(0));
}

// Every draw (span 6); the gaps' p-value from 10,000 fair spans, or not at all.
void BM_FairnessWithoutGapSimulation(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    // The 0 allows no simulated spans, so the difference from BM_FairnessWithGapSimulation, which
    // leaves the options at their defaults, is the cost of the simulation.
    for (auto _ : state) benchmark::DoNotOptimize(testFairness(archive, Span::sinceFirstDraw, Bonus::included, {0, kSimulationSeed}));
    setDrawCount(state, archive);
}

void BM_FairnessWithGapSimulation(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) benchmark::DoNotOptimize(testFairness(archive, Span::sinceFirstDraw, Bonus::included));
    setDrawCount(state, archive);
}

// Span 1, the newest 312 draws, which the views start with.
void BM_FairnessOfThePast312(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) benchmark::DoNotOptimize(testFairness(archive, Span::past312, Bonus::included));
    setDrawCount(state, archive);
}

void BM_Backtest(benchmark::State& state, ArchiveSource source) {
    const DrawArchive& archive = source();
    for (auto _ : state) benchmark::DoNotOptimize(runBacktest(archive, Bonus::included));
    setDrawCount(state, archive);
}

// A player's 1,000 tickets against the largest archive, each played from the first draw:
// the masks made once, then every ticket over every draw.
void BM_CheckTickets(benchmark::State& state) {
    const DrawArchive& archive = fullArchive();
    // A fixed seed of its own, so every run checks the same tickets.
    Generator generator(15);
    std::vector<Ticket> tickets;
    for (int k = 0; k < 1000; ++k) {
        const Draw d = randomDraw(generator);
        // The regular numbers of a random draw are distinct and ascending, as TicketNumbers
        // requires. With first draw 0 and no last draw, each ticket covers the whole history, so
        // one iteration answers for 1,000 times kMaxDrawCount pairs of ticket and draw.
        tickets.push_back(Ticket{{d.cell(1), d.cell(2), d.cell(3), d.cell(4), d.cell(5)}, 0, std::nullopt, ""});
    }
    for (auto _ : state) benchmark::DoNotOptimize(checkTickets(tickets, archive.history()));
    state.counters["tickets"] = static_cast<double>(tickets.size());
    setDrawCount(state, archive);
}

}  // namespace

// Registration runs before main, so the macro passes the function that yields the archive, not the
// archive: the draws are generated only when a benchmark that needs them runs. The middle argument
// becomes the end of the reported name, as in BM_Regression/draws32767.
#define KESTO5_BENCH(fn)                                                            \
    BENCHMARK_CAPTURE(fn, builtIn, builtInArchive)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(fn, draws32767, fullArchive)->Unit(benchmark::kMicrosecond)

KESTO5_BENCH(BM_FrequencyCounts);
KESTO5_BENCH(BM_Regression);
KESTO5_BENCH(BM_ConjunctionCounts);
KESTO5_BENCH(BM_OverdueRatings);
KESTO5_BENCH(BM_SkippingHabits);
KESTO5_BENCH(BM_CumulativeChart);
KESTO5_BENCH(BM_TrendSeries);
KESTO5_BENCH(BM_FairnessWithoutGapSimulation);
KESTO5_BENCH(BM_FairnessWithGapSimulation);
KESTO5_BENCH(BM_FairnessOfThePast312);
KESTO5_BENCH(BM_Backtest);

// Complexity(oN) fits the times of the five sizes to a constant times N and reports that constant
// and the error of the fit. Nothing fails when growth is not linear; it shows only as a larger
// error.
BENCHMARK(BM_SkippingHabitsBySize)
    ->Arg(529)->Arg(2048)->Arg(8192)->Arg(16384)->Arg(kMaxDrawCount)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CumulativeChartBySize)
    ->Arg(529)->Arg(2048)->Arg(8192)->Arg(16384)->Arg(kMaxDrawCount)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
// Registered without the macro, since it takes no ArchiveSource.
BENCHMARK(BM_CheckTickets)->Unit(benchmark::kMillisecond);
