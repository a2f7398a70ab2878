// The figures that the program's help and examples quote for its built-in archive,
// checked through the analyses themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "analysis/conjunction_counts.h"
#include "analysis/cumulative_frequency.h"
#include "analysis/frequency_counts.h"
#include "analysis/overdue_ratings.h"
#include "analysis/regression.h"
#include "analysis/skipping_habits.h"
#include "archive/draw_archive.h"
#include "archive/selection_state.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

// Checks fixed figures against the analyses as run on the built-in archive, so a change in the
// data or in an analysis shows up as a changed number. The tests first settle how the history and
// its ring of recent draws line up, then go through frequency, regression, conjunction, overdue,
// skipping and cumulative counts and the trend line. They read the archive through this one const
// accessor and keep no state between them, so they can run in any order. Results per number are
// indexed by the number itself, which is why the loops run from 1 to 39.
const DrawArchive& archive() { return DrawArchive::builtIn(); }

TEST(BuiltInArchive, CheckRows) {
    struct Row {
        int history;
        Draw draw;
    };
    const Row rows[] = {
        {0, makeDraw(2, 15, 17, 19, 36, 24)},   {1, makeDraw(4, 6, 14, 18, 32, 19)},
        {35, makeDraw(15, 17, 12, 38, 9, 26)},  {217, makeDraw(3, 5, 6, 16, 25, 33)},
        {527, makeDraw(1, 16, 26, 33, 39, 6)},  {528, makeDraw(18, 19, 24, 30, 31, 11)},
        {312, makeDraw(5, 11, 17, 30, 35, 37)}, {311, makeDraw(4, 31, 33, 34, 35, 30)},
    };
    for (const Row& r : rows) EXPECT_EQ(archive().historyDraw(r.history), r.draw) << "record " << r.history;
    EXPECT_EQ(archive().drawCount(), 529);
    // The ring has slots 1..312, and 529 draws fill it once and then 217 slots again. Slots 1..217
    // therefore hold records 312..528 and slots 218..312 still hold records 217..311, so the
    // oldest draw kept stands just after the latest slot.
    EXPECT_EQ(archive().ring().latestSlot, 217);
    EXPECT_EQ(archive().ring().wrapCount, 1);
    EXPECT_EQ(archive().ring().slots[218], archive().historyDraw(217));
    EXPECT_EQ(archive().ring().slots[216], archive().historyDraw(527));
    EXPECT_EQ(archive().ring().slots[1], archive().historyDraw(312));
    EXPECT_EQ(archive().ring().slots[312], archive().historyDraw(311));
    // Recent draws count from the oldest kept: recent 1 is record 217 and recent 312 is record
    // 528, the newest. One past the end gives an empty draw instead of wrapping round.
    for (int r = 1; r <= 312; ++r) ASSERT_EQ(archive().recentDraw(r), archive().historyDraw(r + 216)) << r;
    EXPECT_EQ(archive().recentDraw(313), Draw{});
}

// Every draw is valid and ascending (but record 35), and no set of five repeats.
TEST(BuiltInArchive, LooksLikeAFairGame) {
    std::set<std::vector<int>> seen;
    for (int i = 0; i < archive().drawCount(); ++i) {
        const Draw& d = archive().historyDraw(i);
        ASSERT_TRUE(isValidDraw(d)) << i;
        std::vector<int> regular(d.cells.begin(), d.cells.begin() + 5);
        // Record 35 is stored as 15 17 12 38 9, so its order is left unchecked, but it still takes
        // part in the search for repeats.
        if (i != 35) {
            EXPECT_TRUE(std::is_sorted(regular.begin(), regular.end())) << i;
        }
        // The set compares vectors element by element, so the five numbers must be in ascending
        // order first; otherwise the same five in another order would pass as a new combination.
        std::sort(regular.begin(), regular.end());
        EXPECT_TRUE(seen.insert(regular).second) << "record " << i << " repeats an earlier draw";
    }
    // Over the whole history every number comes up within a plausible band.
    const NumberCounts c = cumulativeCounts(archive(), 528, Bonus::included);
    // 529 draws of six cells spread over 39 numbers give about 81 each, and the band 58..100 lies
    // on both sides of that.
    for (int n = 1; n <= 39; ++n) {
        EXPECT_GE(c[static_cast<std::size_t>(n)], 58) << n;
        EXPECT_LE(c[static_cast<std::size_t>(n)], 100) << n;
    }
}

TEST(BuiltInArchive, FrequencyRanges) {
    struct Case {
        int window, bonus, minCount, maxCount, total;
    };
    const Case cases[] = {
        {1, 6, 37, 61, 1872}, {2, 6, 16, 37, 1092}, {3, 6, 7, 20, 546}, {4, 6, 1, 8, 168}, {5, 6, 0, 6, 84},
        {1, 5, 27, 53, 1560}, {2, 5, 13, 31, 910},  {3, 5, 4, 18, 455}, {4, 5, 1, 7, 140}, {5, 5, 0, 5, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window << " bonus " << c.bonus);
        const FrequencyCounts f = computeFrequencyCounts(archive(), spanOfNumber(c.window), bonusOfCells(c.bonus));
        EXPECT_EQ(f.minCount, c.minCount);
        EXPECT_EQ(f.maxCount, c.maxCount);
        int total = 0;
        // Each draw in the window adds one count per cell, so the total is draws times cells: 312
        // * 6 = 1872 for window 1 with the bonus, 14 * 5 = 70 for window 5 without it.
        for (int n = 1; n <= 39; ++n) total += f.counts[static_cast<std::size_t>(n)];
        EXPECT_EQ(total, c.total);
    }
    const FrequencyCounts w1 = computeFrequencyCounts(archive(), Span::past312, Bonus::included);
    EXPECT_EQ(w1.scale, 13);
    EXPECT_EQ(w1.labelStep, 2);
    int tallest = 0;
    for (int n = 1; n <= 39; ++n) tallest = std::max(tallest, frequencyBarHeight(w1, n));
    // The tallest bar is thus 312 pixels high, which is also the spread times the scale asserted
    // above: (61 - 37) * 13 = 312.
    EXPECT_EQ(355 - tallest, 43);  // the bar of count 61
    const FrequencyCounts w5 = computeFrequencyCounts(archive(), Span::past14, Bonus::excluded);
    EXPECT_EQ(w5.scale, 66);
    EXPECT_EQ(w5.labelStep, 1);
}

struct RegressionCase {
    int bonus, window, timesDrawn;
    const char *factor, *correlation, *percent, *frequency;
};

TEST(BuiltInArchive, RegressionOfNumberSeven) {
    // In windows 4 and 5 the rows for five and six cells are the same, because 7 was not the bonus
    // number in the last 28 draws. The percentage goes with the square of the correlation: -0.2401
    // squared is about 5.76%.
    const RegressionCase cases[] = {
        {5, 1, 43, "  -0.27", "-0.0700", "{ 0.491%}", "13.78%"},
        {5, 2, 22, "  -0.07", "-0.0109", "{ 0.012%}", "12.09%"},
        {5, 3, 11, "   0.13", " 0.0103", "{ 0.011%}", "12.09%"},
        {5, 4, 4, " -10.40", "-0.2401", "{ 5.763%}", "14.29%"},
        {5, 5, 1, "  10.99", " 0.1720", "{ 2.959%}", " 7.14%"},
        {6, 1, 51, "  -0.25", "-0.0619", "{ 0.383%}", "16.35%"},
        {6, 2, 27, "  -0.33", "-0.0493", "{ 0.243%}", "14.84%"},
        {6, 3, 12, "  -0.06", "-0.0049", "{ 0.002%}", "13.19%"},
        {6, 4, 4, " -10.40", "-0.2401", "{ 5.763%}", "14.29%"},
        {6, 5, 1, "  10.99", " 0.1720", "{ 2.959%}", " 7.14%"},
    };
    for (const RegressionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus << " window " << c.window);
        const OccurrenceSeries s = buildOccurrenceSeries(archive(), 7, bonusOfCells(c.bonus));
        const RegressionResult r = regressWindow(s, spanOfNumber(c.window));
        const RegressionTexts t = formatRegressionTexts(r, spanOfNumber(c.window), bonusOfCells(c.bonus));
        // The series holds hits and misses, so its mean times the window's length gives back the
        // number of hits: 43 of 312 draws is the 13.78% of the first row.
        EXPECT_DOUBLE_EQ(r.meanY * spanSize(spanOfNumber(c.window)), c.timesDrawn);
        EXPECT_EQ(t.regressionFactor, c.factor);
        // The text is one character wider than the table's entry; the extra leading space makes it
        // as wide as the dashes shown when there is no correlation.
        EXPECT_EQ(t.correlation, std::string(" ") + c.correlation);
        EXPECT_EQ(t.correlationPercent, c.percent);
        EXPECT_EQ(t.frequency, c.frequency);
        EXPECT_EQ(t.expectedFrequency, c.bonus == 6 ? "{13.33%}" : "{11.11%}");
    }
}

TEST(BuiltInArchive, RegressionLines) {
    const OccurrenceSeries seven = buildOccurrenceSeries(archive(), 7, Bonus::excluded);
    const RegressionLine lines[] = {
        {8, 274, 630, 297}, {268, 259, 630, 263}, {450, 232, 630, 229}, {576, 116, 630, 195}, {604, 201, 630, 161},
    };
    for (int w = 1; w <= 5; ++w) EXPECT_EQ(regressionLineOf(regressWindow(seven, spanOfNumber(w)), spanOfNumber(w)), lines[w - 1]) << w;
    const OccurrenceSeries n37 = buildOccurrenceSeries(archive(), 37, Bonus::included);
    // The left end comes back with a negative y, so this case also fixes that a steep line's end
    // is returned as computed and not cut off at zero.
    EXPECT_EQ(regressionLineOf(regressWindow(n37, Span::past14), Span::past14), (RegressionLine{604, -104, 630, 161}));
}

TEST(BuiltInArchive, NumbersAbsentFromTheLastFourteenDraws) {
    for (int n = 1; n <= 39; ++n) {
        const RegressionResult r = regressWindow(buildOccurrenceSeries(archive(), n, Bonus::excluded), Span::past14);
        const bool absent = n == 13 || n == 17 || n == 29;
        // Comparing for equality works in both directions: the three named numbers must have a
        // mean of exactly zero, and each other number must have at least one hit.
        EXPECT_EQ(r.meanY == 0, absent) << n;
        if (!absent) continue;
        const RegressionTexts t = formatRegressionTexts(r, Span::past14, Bonus::excluded);
        EXPECT_EQ(t.correlation, "  --.---");
        EXPECT_EQ(t.correlationPercent, "{--.---%}");
        EXPECT_EQ(t.regressionFactor, "   0.00");
        EXPECT_EQ(t.frequency, " 0.00%");
        EXPECT_EQ(regressionLineOf(r, Span::past14), (RegressionLine{604, 161, 630, 161}));
    }
}

// Doubles print the same texts as exact arithmetic would only when no printed value
// lies next to a rounding boundary; and a line end that is a whole number may fall on
// either pixel, which happens only in the short spans.
TEST(BuiltInArchive, RegressionValuesKeepClearOfRoundingBoundaries) {
    int wholeLineEnds = 0;
    for (int n = 1; n <= 39; ++n)
        for (int bonus : {5, 6}) {
            const OccurrenceSeries s = buildOccurrenceSeries(archive(), n, bonusOfCells(bonus));
            for (int w = 1; w <= 5; ++w) {
                SCOPED_TRACE(testing::Message() << "number " << n << " bonus " << bonus << " window " << w);
                const RegressionResult r = regressWindow(s, spanOfNumber(w));
                const double factor = ((r.endValue - r.intercept) / spanSize(spanOfNumber(w))) * 1000;
                // Each printed value is moved by one part in ten thousand million down and up, and
                // its text must stay the same. A value that close to a rounding boundary would
                // change its last digit on one of the two sides.
                for (double nudge : {1 - 1e-10, 1 + 1e-10}) {
                    EXPECT_EQ(formatFixed(factor * nudge, 2), formatFixed(factor, 2));
                    EXPECT_EQ(formatFixed(r.meanY * 100 * nudge, 2), formatFixed(r.meanY * 100, 2));
                    if (r.correlationDefined) {
                        EXPECT_EQ(formatFixed(r.correlation * nudge, 4), formatFixed(r.correlation, 4));
                        const double pct = (r.correlation * r.correlation) * 100;
                        EXPECT_EQ(formatFixed(pct * nudge, 3), formatFixed(pct, 3));
                    }
                }
                // A number without hits has a line with both ends at zero, which would count as
                // whole numbers, so it is left out before the line ends are looked at.
                if (r.meanY == 0) continue;
                const double ends[] = {270 * r.intercept, 270 * r.endValue};
                bool whole = false;
                for (double v : ends) whole = whole || std::fabs(v - std::round(v)) < 1e-9;
                // A line counts once even when both its ends are whole, so the 23 below is a
                // number of lines out of 39 * 2 * 5 = 390 combinations.
                if (whole) {
                    EXPECT_GE(w, 3);
                    ++wholeLineEnds;
                }
            }
        }
    EXPECT_EQ(wholeLineEnds, 23);
}

TEST(BuiltInArchive, ConjunctionsOfNumberSeven) {
    const ConjunctionCounts c1 = countConjunctions(archive(), 7, Bonus::excluded, Span::past312);
    EXPECT_EQ(c1.timesDrawn, 43);
    int sum = 0;
    for (int n = 1; n <= 39; ++n) {
        // The entry of 7 itself is added too. Each of the 43 draws brings four companions, 43 * 4
        // = 172, so the sum only comes out right while a number is not counted as its own
        // companion.
        sum += c1.count[static_cast<std::size_t>(n)];
        if (n == 7) continue;
        EXPECT_EQ(c1.count[static_cast<std::size_t>(n)] == 10, n == 22) << n;
        EXPECT_EQ(c1.count[static_cast<std::size_t>(n)] == 1, n == 16) << n;
    }
    EXPECT_EQ(c1.count[22], 10);
    EXPECT_EQ(c1.count[16], 1);
    EXPECT_EQ(sum, 172);
    const ConjunctionScale s1 = conjunctionScaleOf(c1, 7);
    EXPECT_EQ(s1.maxCount, 10);
    // The smallest count is 1 although the entry of 7 is zero, so the scale has to leave out the
    // number asked about. Both scales in this test fit 317 divided by the spread: 317 / (10 - 1)
    // is 35 in whole pixels, and a spread of 1 gives 317.
    EXPECT_EQ(s1.minCount, 1);
    EXPECT_EQ(s1.scale, 35);
    EXPECT_EQ(s1.step, 1);

    for (int bonus : {5, 6}) {
        const ConjunctionCounts c5 = countConjunctions(archive(), 7, bonusOfCells(bonus), Span::past14);
        EXPECT_EQ(c5.timesDrawn, 1);
        std::set<int> together{3, 6, 12, 34};
        if (bonus == 6) together.insert(21);
        for (int n = 1; n <= 39; ++n)
            EXPECT_EQ(c5.count[static_cast<std::size_t>(n)], together.count(n) ? 1 : 0) << "bonus " << bonus << " number " << n;
        EXPECT_EQ(conjunctionScaleOf(c5, 7).scale, 317);
    }
    EXPECT_EQ(archive().recentDraw(308), makeDraw(3, 6, 7, 12, 34, 21));
}

TEST(BuiltInArchive, NoConjunctionChartWithoutSpread) {
    for (int n = 1; n <= 39; ++n)
        for (int bonus : {5, 6})
            for (int w = 1; w <= 5; ++w) {
                const ConjunctionScale s = conjunctionScaleOf(countConjunctions(archive(), n, bonusOfCells(bonus), spanOfNumber(w)), n);
                EXPECT_GT(s.maxCount, s.minCount) << n << " " << bonus << " " << w;
            }
}

TEST(BuiltInArchive, OverdueRatings) {
    const OverdueRatings ex = computeOverdueRatings(archive(), Bonus::excluded);
    EXPECT_EQ(ex.barScale, 78);
    EXPECT_EQ(ex.barHeight[6], 0);
    EXPECT_EQ(ex.rawRating[6], 0.0);
    for (int n = 1; n <= 39; ++n) EXPECT_EQ(ex.barHeight[static_cast<std::size_t>(n)] == 328, n == 29) << n;

    const OverdueRatings in = computeOverdueRatings(archive(), Bonus::included);
    EXPECT_EQ(in.barScale, 77);
    EXPECT_EQ(in.barHeight[6], 0);
    EXPECT_EQ(in.rawRating[6], 0.0);
    // Two bars reach the full height of 328 once the bonus is counted, so the tallest bar need not
    // be unique.
    for (int n = 1; n <= 39; ++n) EXPECT_EQ(in.barHeight[static_cast<std::size_t>(n)] == 328, n == 29 || n == 31) << n;
    EXPECT_EQ(in.barHeight[37], 16);
}

TEST(BuiltInArchive, SkippingHabits) {
    struct Case {
        int number, window;
        std::vector<std::pair<int, int>> cells;  // the non-zero cells
    };
    const Case cases[] = {
        {29, 5, {{27, 1}}},
        {1, 5, {{1, 1}, {13, 1}}},
    };
    for (const Case& c : cases) {
        const SkippingHabits h = computeSkippingHabits(archive(), c.number, Bonus::excluded, spanOfNumber(c.window));
        std::array<std::int16_t, kGapCells> want{};
        // The array starts as zeros and only the listed cells are filled, so the comparison also
        // demands that no other cell has a count. Number 29 is absent from the last fourteen draws
        // and still has one entry, in cell 27.
        for (auto [cell, count] : c.cells) want[static_cast<std::size_t>(cell)] = static_cast<std::int16_t>(count);
        EXPECT_EQ(h.gapCount, want) << c.number;
    }
    EXPECT_EQ(computeSkippingHabits(archive(), 2, Bonus::excluded, Span::sinceFirstDraw).gapCount[0], 7);
}

TEST(BuiltInArchive, CumulativeCountsAtTheLastDraw) {
    struct Case {
        int bonus, minCount, maxCount, labelStep, firstTick, lastTick;
    };
    const Case cases[] = {{6, 58, 100, 3, 59, 100}, {5, 51, 91, 2, 52, 91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        const ChartScale s = chartScaleOf(cumulativeCounts(archive(), 528, bonusOfCells(c.bonus)));
        EXPECT_EQ(s.minCount, c.minCount);
        EXPECT_EQ(s.maxCount, c.maxCount);
        EXPECT_DOUBLE_EQ(s.pixelsPerCount, 331.0 / (c.maxCount - c.minCount));
        EXPECT_EQ(s.labelStep, c.labelStep);
        // Ticks start one above the smallest count: 59..100 are 42 ticks for the bonus case. With
        // a label step of 3 the ticks 60, 63 and so on carry labels and 59 does not.
        ASSERT_EQ(s.ticks.size(), static_cast<std::size_t>(c.lastTick - c.firstTick + 1));
        for (std::size_t i = 0; i < s.ticks.size(); ++i) {
            const int v = c.firstTick + static_cast<int>(i);
            EXPECT_EQ(s.ticks[i].value, v);
            EXPECT_EQ(s.ticks[i].labelled, v % c.labelStep == 0) << v;
        }
    }
}

// The chart's scale needs a spread at every date, and the built-in history never
// spreads over more than 42 counts.
TEST(BuiltInArchive, CumulativeRangeAtEveryDate) {
    for (int bonus : {5, 6})
        for (int d = 0; d < archive().drawCount(); ++d) {
            const NumberCounts c = cumulativeCounts(archive(), d, bonusOfCells(bonus));
            // Element 0 belongs to no number, so the search starts at element 1; its value would
            // otherwise pass for a smallest count. At date 0 the drawn numbers stand at 1 and the
            // others at 0, the narrowest spread there is.
            const auto [mn, mx] = std::minmax_element(c.begin() + 1, c.end());
            ASSERT_LT(*mn, *mx) << "date " << d << " bonus " << bonus;
            ASSERT_LE(chartScaleOf(c).maxCount - chartScaleOf(c).minCount, 42) << "date " << d << " bonus " << bonus;
        }
}

TEST(BuiltInArchive, TrendSeries) {
    const TrendSeries with = trendSeriesOf(archive(), 0, archive().drawCount(), 24, Bonus::included);
    ASSERT_GE(with.points.size(), 2u);
    // The first draw holds 24 as its bonus number, so the point after it is a hit at y 214 when
    // the bonus counts and a miss at y 221 when it does not.
    EXPECT_EQ(with.points[1], (TrendPoint{8, 214}));
    EXPECT_EQ(with.trendEndIndex, 528);
    EXPECT_EQ(with.span, 529);
    EXPECT_EQ(trendSeriesOf(archive(), 0, archive().drawCount(), 24, Bonus::excluded).points[1], (TrendPoint{8, 221}));
    // Starting at the newest draw leaves a span of one, and the series then has two points: the
    // starting point and the one for that draw.
    const TrendSeries last = trendSeriesOf(archive(), 528, archive().drawCount(), 24, Bonus::included);
    EXPECT_EQ(last.span, 1);
    EXPECT_EQ(trendSpanLabel(last.span), "1 Draw");
    ASSERT_EQ(last.points.size(), 2u);
    EXPECT_EQ(last.points[1].x, 8);
}

}  // namespace
}  // namespace kesto5
