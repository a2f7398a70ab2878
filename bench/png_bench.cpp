#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/render_scenario.h"
#include "platform/headless/headless_host.h"
#include "platform/qt/qt_glyph_source.h"
#include "graphics/png_encoder.h"

namespace {

using namespace kesto5;

// The PNG of a view as `kesto5 render` writes it.
void encodeView(benchmark::State& state, const char* name) {
    static const std::unique_ptr<QtGlyphSource> glyphs = std::move(*QtGlyphSource::load());
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host(*glyphs);
    Session session(host, archive, TimeOfDay{12, 0, 0, 0});
    reachView(session, host, RenderRequest{name});
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Outcome<std::string> png = encodePng(host.topFramebuffer());
        bytes = png->size();
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

const bool registered = [] {
    for (const char* view : {"main", "trend", "patterns", "frequency"})
        benchmark::RegisterBenchmark((std::string("EncodePng/") + view).c_str(),
                                     [view](benchmark::State& s) { encodeView(s, view); });
    return true;
}();

}  // namespace
