#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/render_scenario.h"
#include "platform/headless/headless_host.h"
#include "platform/qt/qt_glyph_source.h"
#include "graphics/png_encoder.h"

namespace {

using namespace kesto5;

Framebuffer viewPicture(const char* name) {
    static const std::unique_ptr<QtGlyphSource> glyphs = std::move(*QtGlyphSource::load());
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host(*glyphs);
    Session session(host, archive, TimeOfDay{12, 0, 0, 0});
    reachView(session, host, RenderRequest{name});
    return host.topFramebuffer();
}

// A view with buttons' top-to-bottom gradients over its lower part, 300 shades: more
// colours than a palette holds, as the framed picture of the real widgets has.
Framebuffer withGradients(Framebuffer fb) {
    for (int y = fb.height() - 100; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) {
            const int shade = (y % 100) + 100 * (x * 3 / fb.width());
            fb.setPixel(x, y, Colour::fromRgb(static_cast<std::uint8_t>(shade / 2), static_cast<std::uint8_t>(shade % 2), 200));
        }
    return fb;
}

// The PNG of a picture as `kesto5 render` writes it.
void encode(benchmark::State& state, const Framebuffer& picture) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Outcome<std::string> png = encodePng(picture);
        bytes = png->size();
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

const bool registered = [] {
    for (const char* view : {"main", "trend", "patterns", "frequency"})
        benchmark::RegisterBenchmark((std::string("EncodePng/") + view).c_str(),
                                     [view](benchmark::State& s) { encode(s, viewPicture(view)); });
    benchmark::RegisterBenchmark("EncodePng/trend-with-gradients",
                                 [](benchmark::State& s) { encode(s, withGradients(viewPicture("trend"))); });
    return true;
}();

}  // namespace
