#include <benchmark/benchmark.h>

#include <memory>

#include "app/render_scenario.h"
#include "bench_archives.h"
#include "platform/headless/headless_host.h"
#include "platform/qt/qt_glyph_source.h"
#include "resources/command_ids.h"
#include "views/session.h"
#include "graphics/raster_surface.h"

namespace {

using namespace kesto5;

// The font is loaded on the first call and shared by every later host; that call comes from
// building an OpenView, outside the timed loop.
const GlyphSource& realFont() {
    static const std::unique_ptr<QtGlyphSource> glyphs = std::move(*QtGlyphSource::load());
    return *glyphs;
}

// The program with one view open, reached as a user would.
struct OpenView {
    // Members are built in this order and destroyed in reverse: the session takes the host and the
    // archive, so it has to stay last.
    DrawArchive archive;
    HeadlessHost host{realFont()};
    Session session{host, archive, TimeOfDay{12, 0, 0, 0}};

    OpenView(const DrawArchive& source, const char* view) : archive(source) {
        reachView(session, host, RenderRequest{view});
    }
};

// A full paint of the open view into its framebuffer: the analysis and the raster.
void paintView(benchmark::State& state, const DrawArchive& source, const char* name) {
    OpenView v(source, name);
    AnalysisWindow& view = v.session.topWindow();
    for (auto _ : state) {
        // A pass has to mark the whole client area again, or the pump would have no full paint
        // left to do.
        v.host.invalidate(view, kClientRect);
        v.host.pumpRepaints();
    }
    state.counters["draws"] = v.archive.drawCount();
}

// An internal drawing command, sent through the main window as the commands do.
void internalCommand(benchmark::State& state, const DrawArchive& source, const char* name, int command) {
    OpenView v(source, name);
    for (auto _ : state) v.session.sendInternalCommand(command);
    state.counters["draws"] = v.archive.drawCount();
}

const char* const kViews[] = {"main", "frequency", "regression", "conjunction", "overdue", "frequency-chart-date",
                              "patterns", "entry-date", "trend-date", "skipping", "random", "frequency-chart",
                              "trend", "entry", "fairness", "backtest", "tickets"};

// "My Tickets" with 100 tickets (their ranges spread over the archive, the one in the
// middle selected) and, with `lookUp`, the look-up of five chosen numbers shown.
void paintTickets(benchmark::State& state, const DrawArchive& source, bool lookUp) {
    OpenView v(source, "tickets");
    TicketBook& book = v.session.tickets();
    bench::Generator generator(100);
    for (int id = 1; id <= 100; ++id) {
        const Draw d = bench::randomDraw(generator);
        // Drawn from the view's own archive, so the tickets' ranges fit whichever archive is being
        // measured.
        const int first = generator.below(v.archive.drawCount());
        book.tickets.push_back({id, {{d.cell(1), d.cell(2), d.cell(3), d.cell(4), d.cell(5)}, first, std::nullopt, "a label"}});
    }
    book.selected = 50;
    // Bits 1, 3, 5, 7 and 9 are set, which makes the five chosen numbers; 0 chooses none.
    book.pick = lookUp ? 0b1010101010ull : 0;
    book.lookUp = lookUp;
    AnalysisWindow& view = v.session.topWindow();
    for (auto _ : state) {
        v.host.invalidate(view, kClientRect);
        v.host.pumpRepaints();
    }
    state.counters["draws"] = v.archive.drawCount();
}

// "Is It Chance?" painted the first time for a span and bonus choice, its simulated law
// not yet made: what a paint may simulate before it hands the rest to a thread.
void firstFairnessPaint(benchmark::State& state, const DrawArchive& source, Span span, Bonus bonus) {
    for (auto _ : state) {
        state.PauseTiming();
        auto v = std::make_unique<OpenView>(source, "fairness");
        // Reached at another span, whose law is then made and kept; this one's is not.
        v->session.state().span = span;
        v->session.state().bonus = bonus;
        AnalysisWindow& view = v->session.topWindow();
        state.ResumeTiming();
        v->host.invalidate(view, kClientRect);
        v->host.pumpRepaints();
        state.PauseTiming();
        state.counters["computing"] = v->session.simulatedLaws().busy() ? 1 : 0;
        v.reset();
        state.ResumeTiming();
    }
}

// A command and the view that is opened before it is sent.
struct Internal {
    const char* view;
    int command;
};
const Internal kInternal[] = {{"frequency-chart-date", commands::kDrawCalendarContents},
                              {"patterns", commands::kRedrawPatterns},
                              {"skipping", commands::kRedrawSkippingTable},
                              {"entry", commands::kRedrawEntry}};

const bool registered = [] {
    for (const char* view : kViews) {
        benchmark::RegisterBenchmark((std::string("Paint/") + view + "/builtIn").c_str(),
                                     [view](benchmark::State& s) { paintView(s, bench::builtInArchive(), view); });
        benchmark::RegisterBenchmark((std::string("Paint/") + view + "/draws32767").c_str(),
                                     [view](benchmark::State& s) { paintView(s, bench::fullArchive(), view); });
    }
    for (const bool lookUp : {false, true}) {
        const std::string name = std::string("Paint/tickets100") + (lookUp ? "/lookUp" : "");
        benchmark::RegisterBenchmark((name + "/builtIn").c_str(),
                                     [lookUp](benchmark::State& s) { paintTickets(s, bench::builtInArchive(), lookUp); });
        benchmark::RegisterBenchmark((name + "/draws32767").c_str(),
                                     [lookUp](benchmark::State& s) { paintTickets(s, bench::fullArchive(), lookUp); });
    }
    for (int span = 1; span <= 6; ++span)
        for (const Bonus bonus : {Bonus::included, Bonus::excluded}) {
            const std::string name = "FirstPaint/fairness/span" + std::to_string(span) +
                                     (bonus == Bonus::included ? "/included" : "/excluded") + "/draws32767";
            benchmark::RegisterBenchmark(name.c_str(), [span, bonus](benchmark::State& s) {
                firstFairnessPaint(s, bench::fullArchive(), spanOfNumber(span), bonus);
            })->Unit(benchmark::kMillisecond);
        }
    for (const Internal& i : kInternal) {
        const std::string name = std::string("Internal/") + std::to_string(i.command) + "/" + i.view;
        benchmark::RegisterBenchmark((name + "/builtIn").c_str(), [i](benchmark::State& s) {
            internalCommand(s, bench::builtInArchive(), i.view, i.command);
        });
        benchmark::RegisterBenchmark((name + "/draws32767").c_str(), [i](benchmark::State& s) {
            internalCommand(s, bench::fullArchive(), i.view, i.command);
        });
    }
    return true;
}();

}  // namespace
