#include "views/fairness_view.h"

#include <algorithm>
#include <array>
#include <map>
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

constexpr int kChartHeight = kBaseLine - kChartTop;

// Indexed by span 1..6.
constexpr std::array<std::string_view, 7> kSpanLabels{
    "", "Past 312 Draws", "Past 6 Months - 182 Draws", "Past 3 Months - 91 Draws", "Past 4 Weeks - 28 Draws",
    "Past 2 Weeks - 14 Draws", "Since September 17, 1995"};

// Ten thousand fair spans take about a tenth of a second, far too long for a paint; their
// law depends only on the span's length and the numbers counted, so it is simulated once
// for each and kept for the run. A few dozen lengths at most are ever met (the spans of
// an archive that grows by saved draws), so old ones are simply let go past that.
std::span<const double> gapLawOf(int draws, Bonus bonus) {
    static std::map<std::pair<int, int>, std::vector<double>> laws;
    constexpr std::size_t kKept = 32;
    const std::pair key{draws, cellsCounted(bonus)};
    if (const auto found = laws.find(key); found != laws.end()) return found->second;
    if (laws.size() >= kKept) laws.clear();
    return laws.emplace(key, simulatedGapChiSquares(draws, cellsCounted(bonus))).first->second;
}

// The counts from `first` at the base line to `last` at the top, in round steps.
struct CountAxis {
    int first = 0, last = 1, step = 1;
    int yOf(int count) const { return kBaseLine - (count - first) * kChartHeight / (last - first); }
};

CountAxis countAxisOf(int low, int high) {
    CountAxis a;
    a.step = axisStep(high - low, 6);
    a.first = low / a.step * a.step;
    a.last = std::max((high + a.step - 1) / a.step * a.step, a.first + a.step);
    return a;
}

struct TestRow {
    const char* name = "";
    double pValue = 1;
};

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
    f.span = state.span >= Span::past312 && state.span <= Span::sinceFirstDraw ? state.span : Span::past312;
    f.bonus = state.bonus;
    const int draws = static_cast<int>(fairnessSpan(session.archive(), f.span).size());
    f.tests = testFairness(session.archive(), f.span, f.bonus, {.gapLaw = gapLawOf(draws, f.bonus)});
    f.band = fairCountBand(f.tests.draws, cellsCounted(f.bonus));
    const FairnessTests& t = f.tests;
    f.rows = {{{"Numbers evenly drawn", t.singles.pValue},
               {"Bonus evenly drawn", t.bonusNumber.pValue},
               {"Pairs evenly drawn", t.pairs.pValue},
               {"Repeats from draw before", t.repeats.pValue},
               {"Gaps between draws", t.gaps.pValue.value_or(1.0)}}};
    return f;
}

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
    s.drawText(window == Span::past312 ? 500 : 450, 5, span);

    // The band first, so that the bars stand in front of it.
    const auto& counts = t.singles.counts;
    const auto [lowest, highest] = std::minmax_element(counts.begin() + 1, counts.end());
    const CountAxis axis = countAxisOf(std::min(*lowest, band.low), std::max(*highest, band.high));
    for (int y = axis.yOf(band.high); y <= axis.yOf(band.low); ++y)
        s.drawLine(42, y, 632, y, PenStyle::solid, 1, colours::yellow);
    const int expectedY = kBaseLine - static_cast<int>((t.singles.expected - axis.first) * kChartHeight / (axis.last - axis.first));
    s.drawLine(42, expectedY, 632, expectedY, PenStyle::dash, 1, colours::darkGrey);

    s.drawLine(38, kBaseLine + 2, 630, kBaseLine + 2, PenStyle::solid, 3, colours::darkGreen);
    s.drawLine(40, kChartTop - 2, 40, kBaseLine + 1, PenStyle::solid, 3, colours::darkGreen);
    s.setTextColour(colours::navy);
    for (int v = axis.first; v <= axis.last; v += axis.step) {
        const int y = axis.yOf(v);
        s.drawText(4, y - 8, numberField(v, 4), 4);
        s.drawLine(35, y, 39, y, PenStyle::solid, 1, colours::purple);
    }

    for (int n = kNumbers; n >= 1; --n) {
        const int count = counts[static_cast<std::size_t>(n)];
        const bool outside = outsideBand(f, n);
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
        s.drawText(kPValueX, y, pValueText(row.pValue));
        s.drawText(kTimesX, y, timesInWords(row.pValue));
        const bool within = row.pValue >= t.testLevel;
        s.setTextColour(within ? colours::darkGreen : colours::red);
        s.drawText(kWithinX, y, within ? "yes" : "NO");
    }

    s.setTextColour(t.notWithinChance.empty() ? colours::darkGreen : colours::red);
    y = kVerdictY;
    for (const std::string& line : verdictLines(s, t.verdict)) {
        s.drawText(kVerdictX, y, line);
        y += kRowHeight;
    }    coverRightEdge(s);
}

std::vector<std::string> describeFairnessTests(Session& session, AnalysisWindow&) {
    const Figures f = figuresOf(session);
    const FairnessTests& t = f.tests;
    std::vector<std::string> lines{"Is It Chance?",
                                   std::string("Bonus Numbers: ") + (f.bonus == Bonus::included ? "Included" : "Excluded"),
                                   std::string(kSpanLabels[static_cast<std::size_t>(spanNumber(f.span))]),
                                   "Fair draws keep a count between " + std::to_string(f.band.low) + " and " +
                                       std::to_string(f.band.high) + " 95 times in 100."};
    for (int n = 1; n <= kNumbers; ++n) {
        lines.push_back(countLine(n, t.singles.counts[static_cast<std::size_t>(n)]) + (outsideBand(f, n) ? ", outside" : ""));
    }
    for (const TestRow& row : f.rows)
        lines.push_back(std::string(row.name) + ": p-value " + pValueText(row.pValue) + ", fair draws are as uneven " +
                        timesInWords(row.pValue) + ", within chance: " + (row.pValue >= t.testLevel ? "yes" : "NO"));
    lines.push_back(t.verdict);
    return lines;
}

}  // namespace kesto5
