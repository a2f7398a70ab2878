#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

#include "analysis/wheel.h"
#include "app/render_scenario.h"
#include "base/split_mix64.h"
#include "graphics/raster_surface.h"
#include "platform/headless/headless_host.h"
#include "platform/qt/qt_glyph_source.h"
#include "views/session.h"
#include "views/wheels_view.h"

namespace {

using namespace kesto5;

// 5,000 random tickets on the 39 numbers: the largest wheel the program holds, checked
// against all 575,757 five-number sets and every smaller one, with its table of wins.
void checkLargestWheel(benchmark::State& state) {
    SplitMix64 random(1);
    std::vector<TicketNumbers> tickets;
    for (int i = 0; i < kMostWheelTickets; ++i) {
        std::vector<int> pool(39);
        std::iota(pool.begin(), pool.end(), 1);
        TicketNumbers t{};
        for (int j = 0; j < 5; ++j) {
            std::swap(pool[static_cast<std::size_t>(j)], pool[static_cast<std::size_t>(j + random.uniform(39 - j))]);
            t[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(pool[static_cast<std::size_t>(j)]);
        }
        std::sort(t.begin(), t.end());
        tickets.push_back(t);
    }
    std::vector<std::uint8_t> numbers(39);
    std::iota(numbers.begin(), numbers.end(), 1);
    for (auto _ : state) benchmark::DoNotOptimize(checkWheel(numbers, {}, tickets));
}
BENCHMARK(checkLargestWheel)->Unit(benchmark::kMillisecond);

// Choosing the design, relabelling it to the player's numbers and its check.
void makeTwelveNumberWheel(benchmark::State& state) {
    const std::vector<int> numbers{3, 7, 12, 18, 21, 25, 30, 33, 36, 39, 5, 9};
    for (auto _ : state) benchmark::DoNotOptimize(makeWheel(numbers, {}, {3, 4}));
}
BENCHMARK(makeTwelveNumberWheel)->Unit(benchmark::kMicrosecond);

// The view's paint with a wheel on all 39 numbers shown.
void paintWheelsView(benchmark::State& state) {
    static const std::unique_ptr<QtGlyphSource> glyphs = std::move(*QtGlyphSource::load());
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host{*glyphs};
    Session session{host, archive, TimeOfDay{12, 0, 0, 0}};
    reachView(session, host, RenderRequest{"wheels"});
    WheelChoice& choice = session.wheelChoice();
    choice.numbers.resize(39);
    std::iota(choice.numbers.begin(), choice.numbers.end(), 1);
    choice.guarantee = {3, 5};
    openWheels(session);
    AnalysisWindow& view = session.topWindow();
    for (auto _ : state) {
        host.invalidate(view, kClientRect);
        host.pumpRepaints();
    }
}
BENCHMARK(paintWheelsView)->Unit(benchmark::kMicrosecond);

}  // namespace
