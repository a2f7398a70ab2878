/*
 * Draws a chart and a table that weigh the archive's draws against chance, and gives the same
 * findings as lines of text. Paint and text both start from figuresOf, so they judge span, band
 * and p-values by the same rules. It gets the tests from fairnessOf, which reads a simulated law
 * held by the session, grows it a little while a p-value is undecided and hands longer work to the
 * session's laws. Until a p-value is decided its row says so. Painting or describing can therefore
 * change the session's laws.
 */
#include "views/fairness_view.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/fairness_tests.h"
#include "views/accessible_text.h"
#include "views/chance_texts.h"
#include "views/fitted_text.h"
#include "views/number_text.h"

namespace kesto5 {

using namespace fairness_view;

namespace {

// 128 - 28 gives 100 pixels, so an axis spanning 20 counts has 5 pixels for each.
constexpr int kChartHeight = kBaseLine - kChartTop;

// Indexed by span 1..6.
constexpr std::array<std::string_view, 7> kSpanLabels{
    "", "Past 312 Draws", "Past 6 Months - 182 Draws", "Past 3 Months - 91 Draws", "Past 4 Weeks - 28 Draws",
    "Past 2 Weeks - 14 Draws", "Since September 17, 1995"};

// Simulated draws a paint may afford, about 20 ms: the few dozen fair spans most spans
// need, even at 32,767 draws. Past it the law grows beside the window, and the rows that
// wait for it say so.
constexpr long kPaintBudget = 1'500'000;

// Tests the span with the law kept for its number of draws and counted cells. If a p-value stays
// pending and no extension for that pair is running, it simulates more here, within the paint's
// budget, and tests again.
FairnessTests fairnessOf(Session& session, Span span, Bonus bonus) {
    const std::span<const Draw> draws = fairnessSpan(session.archive(), span);
    const int n = static_cast<int>(draws.size()), cells = cellsCounted(bonus);
    SimulatedLaws& laws = session.simulatedLaws();
    const std::shared_ptr<const SimulatedLaw> kept = laws.law(n, cells);
    FairnessTests t = testFairness(draws, bonus, {.law = kept.get()});
    if (t.pending && !laws.extending(n, cells)) {
        // The kept law is shared and const, so the growth goes into a copy.
        auto longer = std::make_shared<SimulatedLaw>(*kept);
        bool decided = false;
        // Pieces double until the p-values are decided. The next piece is counted before it runs,
        // so the budget is not overrun: at 312 draws a span, at most 4,807 simulations can be
        // added.
        for (int piece = kSequentialHits;
             !decided && longer->size() < kSimulations && static_cast<long>(longer->size() - kept->size() + piece) * n <= kPaintBudget;
             piece *= 2) {
            extendSimulatedLaw(*longer, std::min(piece, kSimulations - longer->size()));
            decided = decidesSimulatedPValues(t, *longer);
        }
        if (longer->size() > kept->size()) {
            // The first result came from the shorter law. This must precede the move below, which
            // leaves `longer` empty.
            t = testFairness(draws, bonus, {.law = longer.get()});
            laws.keep(std::move(longer));
        }
        // The predicate holds its own copy of the results, since it may still be needed after this
        // function has returned.
        if (t.pending) laws.extend(n, cells, [t](const SimulatedLaw& law) { return decidesSimulatedPValues(t, law); });
    }
    t.span = span;
    return t;
}

// The counts from `first` at the base line to `last` at the top, in round steps.
struct CountAxis {
    int first = 0, last = 1, step = 1;
    // Maps a count to a pixel row, smaller y being higher: on an axis from 40 to 60, count 50
    // gives 128 - 10 * 100 / 20 = 78. It needs `last` above `first`.
    int yOf(int count) const { return kBaseLine - (count - first) * kChartHeight / (last - first); }
};

// Widens the range to whole steps: with a step of 5, 33 to 58 becomes 30 to 60. When both ends are
// 40, `last` becomes 45, which keeps yOf from dividing by zero.
CountAxis countAxisOf(int low, int high) {
    CountAxis a;
    a.step = axisStep(high - low, 6);
    a.first = low / a.step * a.step;
    a.last = std::max((high + a.step - 1) / a.step * a.step, a.first + a.step);
    return a;
}

struct TestRow {
    const char* name = "";
    std::optional<double> pValue;  // none while it is computed
};

constexpr std::string_view kComputing = "computing...";

// What the canvas shows, for the paint and the screen reader alike.
struct Figures {
    Span span = Span::past312;
    Bonus bonus = Bonus::included;
    FairnessTests tests;
    CountBand band;
    std::array<TestRow, kFairnessTestCount> rows{};
};

Figures figuresOf(Session& session) {
    const SelectionState& state = session.state();
    Figures f;
    // A span outside the known range falls back to the past 312 draws, before it is used to pick
    // draws or a label.
    f.span = state.span >= Span::past312 && state.span <= Span::sinceFirstDraw ? state.span : Span::past312;
    f.bonus = state.bonus;
    f.tests = fairnessOf(session, f.span, f.bonus);
    f.band = fairCountBand(f.tests.draws, cellsCounted(f.bonus));
    const FairnessTests& t = f.tests;
    // A pending p-value becomes none here, so that neither output can show it as final.
    const auto known = [](double p, bool pending) { return pending ? std::nullopt : std::optional<double>(p); };
    f.rows = {{{"Numbers evenly drawn", known(t.singles.pValue, t.singles.pending)},
               {"Bonus evenly drawn", known(t.bonusNumber.pValue, t.bonusNumber.pending)},
               {"Pairs evenly drawn", known(t.pairs.pValue, t.pairs.pending)},
               {"Repeats from draw before", t.repeats.pValue},
               {"Gaps between draws", t.gaps.pValue}}};
    return f;
}

// Both limits belong to the band: a count equal to `low` or `high` is still inside.
bool outsideBand(const Figures& f, int n) {
    const int count = f.tests.singles.counts[static_cast<std::size_t>(n)];
    return count < f.band.low || count > f.band.high;
}

constexpr std::string_view kLegend = "Yellow: where fair draws keep a count 95 times in 100. Red: outside it.";

}  // namespace

std::vector<std::string> fairness_view::verdictLines(const DrawingSurface& surface, std::string_view verdict) {
    return wrappedText(surface, verdict, kVerdictWidth, kVerdictLines);
}

void paintFairnessTests(Session& session, AnalysisWindow&, DrawingSurface& s) {
    const Figures f = figuresOf(session);
    const FairnessTests& t = f.tests;
    const CountBand& band = f.band;
    const Span window = f.span;
    const Bonus bonus = f.bonus;

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);

    s.setTextColour(colours::darkGreen);
    s.drawText(10, 5, "Is It Chance?");
    s.setTextColour(colours::navy);
    s.drawText(150, 5, "Bonus Numbers:", 14);
    s.setTextColour(colours::blue);
    s.drawText(265, 5, bonus == Bonus::included ? "Included" : "Excluded", 8);
    s.setTextColour(colours::maroon);
    const std::string_view span = kSpanLabels[static_cast<std::size_t>(spanNumber(window))];
    // The label of the 312 draws is short and starts further right; the others need the extra 50
    // pixels.
    s.drawText(window == Span::past312 ? 500 : 450, 5, span);

    // The band first, so that the bars stand in front of it.
    const auto& counts = t.singles.counts;
    // Slot 0 stands for no number, so it must not take part in the extremes.
    const auto [lowest, highest] = std::minmax_element(counts.begin() + 1, counts.end());
    // The axis takes in the band as well as the counts, so that neither runs off the chart.
    const CountAxis axis = countAxisOf(std::min(*lowest, band.low), std::max(*highest, band.high));
    for (int y = axis.yOf(band.high); y <= axis.yOf(band.low); ++y)
        s.drawLine(42, y, 632, y, PenStyle::solid, 1, colours::yellow);
    // yOf takes whole counts only. Here the fraction is dropped after scaling: on an axis from 40
    // to 60, an expected 47.5 lies at 128 - 37 = 91.
    const int expectedY = kBaseLine - static_cast<int>((t.singles.expected - axis.first) * kChartHeight / (axis.last - axis.first));
    s.drawLine(42, expectedY, 632, expectedY, PenStyle::dash, 1, colours::darkGrey);

    s.drawLine(38, kBaseLine + 2, 630, kBaseLine + 2, PenStyle::solid, 3, colours::darkGreen);
    s.drawLine(40, kChartTop - 2, 40, kBaseLine + 1, PenStyle::solid, 3, colours::darkGreen);
    s.setTextColour(colours::navy);
    // Both ends are multiples of the step, so the last tick falls exactly on the top of the axis.
    for (int v = axis.first; v <= axis.last; v += axis.step) {
        const int y = axis.yOf(v);
        s.drawText(4, y - 8, numberField(v, 4), 4);
        s.drawLine(35, y, 39, y, PenStyle::solid, 1, colours::purple);
    }

    for (int n = kNumbers; n >= 1; --n) {
        const int count = counts[static_cast<std::size_t>(n)];
        const bool outside = outsideBand(f, n);
        // A count at the foot of the axis would start and end its bar at one point; ending a pixel
        // lower gives the bar some length.
        const int top = count == axis.first ? kBaseLine + 1 : axis.yOf(count);
        s.drawLine(15 * n + 39, kBaseLine, 15 * n + 39, top, PenStyle::solid, 3, outside ? colours::red : colours::purple);
        s.setTextColour(outside ? colours::red : colours::navy);
        drawStackedNumber(s, n, kLabelTop);
    }
    s.setTextColour(colours::black);
    s.drawText(10, kLegendY, kLegend);

    s.setTextColour(colours::maroon);
    s.drawText(kTestX, kTableY, "Test of fairness");
    s.drawText(kPValueX, kTableY, "p-value");
    s.drawText(kTimesX, kTableY, "Fair draws are as uneven");
    s.drawText(kWithinX, kTableY, "Within chance?");
    int y = kTableY;
    for (const TestRow& row : f.rows) {
        y += kRowHeight;
        s.setTextColour(colours::navy);
        s.drawText(kTestX, y, row.name);
        s.setTextColour(colours::black);
        // With no p-value there is nothing to put in words or judge, so the last two columns stay
        // blank.
        if (!row.pValue) {
            s.drawText(kPValueX, y, kComputing);
            continue;
        }
        s.drawText(kPValueX, y, pValueText(*row.pValue));
        s.drawText(kTimesX, y, timesInWords(*row.pValue));
        // A p-value equal to the test level still counts as within chance.
        const bool within = *row.pValue >= t.testLevel;
        s.setTextColour(within ? colours::darkGreen : colours::red);
        s.drawText(kWithinX, y, within ? "yes" : "NO");
    }

    s.setTextColour(t.notWithinChance.empty() ? colours::darkGreen : colours::red);
    // The last test row starts at 184 + 5 * 16 = 264 and ends at 280, just above the verdict.
    y = kVerdictY;
    for (const std::string& line : verdictLines(s, t.verdict)) {
        s.drawText(kVerdictX, y, line);
        y += kRowHeight;
    }    coverRightEdge(s);
}

// Works the figures out anew, so a p-value still computing at the last paint may be known here.
std::vector<std::string> describeFairnessTests(Session& session, AnalysisWindow&) {
    const Figures f = figuresOf(session);
    const FairnessTests& t = f.tests;
    std::vector<std::string> lines{"Is It Chance?",
                                   std::string("Bonus Numbers: ") + (f.bonus == Bonus::included ? "Included" : "Excluded"),
                                   std::string(kSpanLabels[static_cast<std::size_t>(spanNumber(f.span))]),
                                   "Fair draws keep a count between " + std::to_string(f.band.low) + " and " +
                                       std::to_string(f.band.high) + " 95 times in 100."};
    for (int n = 1; n <= kNumbers; ++n) {
        // The word stands in for the red bar, which a screen reader cannot convey.
        lines.push_back(countLine(n, t.singles.counts[static_cast<std::size_t>(n)]) + (outsideBand(f, n) ? ", outside" : ""));
    }
    for (const TestRow& row : f.rows)
        lines.push_back(!row.pValue ? std::string(row.name) + ": " + std::string(kComputing)
                                    : std::string(row.name) + ": p-value " + pValueText(*row.pValue) +
                                          ", fair draws are as uneven " + timesInWords(*row.pValue) +
                                          ", within chance: " + (*row.pValue >= t.testLevel ? "yes" : "NO"));
    lines.push_back(t.verdict);
    return lines;
}

}  // namespace kesto5
