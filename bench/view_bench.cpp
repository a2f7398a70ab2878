#include <benchmark/benchmark.h>

#include <memory>

#include "bench_archives.h"
#include "platform/headless/headless_host.h"
#include "platform/qt/qt_glyph_source.h"
#include "views/analysis_window.h"
#include "views/raster_surface.h"

namespace {

using namespace kesto5;

const GlyphSource& realFont() {
    static const std::unique_ptr<QtGlyphSource> glyphs = QtGlyphSource::load();
    return *glyphs;
}

// A full paint of the open view into its framebuffer: the analysis and the raster.
void paintView(benchmark::State& state, const DrawArchive& source, int mainButton) {
    DrawArchive archive = source;
    HeadlessHost host(realFont());
    Session session(host, archive, TimeOfDay{12, 0, 0, 0});
    session.start();
    host.pumpRepaints();
    host.pressButton(mainButton);
    host.pumpRepaints();
    AnalysisWindow& view = session.topWindow();
    Framebuffer framebuffer;
    for (auto _ : state) {
        RasterSurface surface(framebuffer, kClientRect, realFont());
        view.paint(surface, kClientRect);
        benchmark::DoNotOptimize(framebuffer.rgb().data());
    }
    state.counters["draws"] = archive.drawCount();
}

void BM_PaintFrequencyAnalyzer(benchmark::State& state) { paintView(state, bench::builtInArchive(), 1000); }
void BM_PaintFrequencyAnalyzerLarge(benchmark::State& state) { paintView(state, bench::fullArchive(), 1000); }
void BM_PaintMainWindow(benchmark::State& state) { paintView(state, bench::builtInArchive(), 0); }

}  // namespace

BENCHMARK(BM_PaintFrequencyAnalyzer);
BENCHMARK(BM_PaintFrequencyAnalyzerLarge);
BENCHMARK(BM_PaintMainWindow);
