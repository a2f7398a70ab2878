/*
 * Checks the numbers behind two charts: counts accumulated from the first draw up to a cursor, the
 * scale that turns those counts into bars and ticks, and the points of one number's trend line.
 * The scale tests mostly skip the archive and feed chartScaleOf hand-made counts, so that minimum
 * and maximum are chosen exactly. The trend tests build whole archives, because each point depends
 * on whether the draw contains the number. Heights are compared after truncation to whole pixels,
 * while the factors behind them are compared as real numbers.
 */
#include "analysis/cumulative_frequency.h"

#include <gtest/gtest.h>

#include <numeric>

#include "archive/selection_state.h"
#include "test_archives.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using test::HistoryBuilder;
using test::kFixtureDraws;
using test::numbersExcept;

// Counts with `low` for number 1, `high` for number 2 and `others` for the rest.
NumberCounts countsOf(int low, int high, int others) {
    // Slot 0 stays zero and belongs to no number, since the arrays are indexed by the number
    // itself.
    NumberCounts c{};
    for (int n = 1; n <= kNumbers; ++n) c[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(others);
    c[1] = static_cast<std::int16_t>(low);
    c[2] = static_cast<std::int16_t>(high);
    return c;
}

DrawArchive firstDrawArchive() {
    return HistoryBuilder(kFixtureDraws, numbersExcept({2, 15, 17, 19, 24, 36}))
        .draw(0, makeDraw(2, 15, 17, 19, 36, 24))
        .build();
}

TEST(CumulativeCounts, CountFromTheFirstDrawThroughTheCursor) {
    const DrawArchive a = firstDrawArchive();
    const NumberCounts five = cumulativeCounts(a, 0, Bonus::excluded);
    for (int n = 1; n <= kNumbers; ++n) {
        const bool drawn = n == 2 || n == 15 || n == 17 || n == 19 || n == 36;
        EXPECT_EQ(five[static_cast<std::size_t>(n)], drawn ? 1 : 0) << n;
    }
    EXPECT_EQ(cumulativeCounts(a, 0, Bonus::included)[24], 1);
    // Each draw adds b to the total, whichever numbers it holds: through cursor 99 the sum must be
    // 100 x b. Summing starts at slot 1 to leave out the unused slot 0.
    for (int cursor : {0, 99, kFixtureDraws - 1})
        for (int b : {kBonusExcluded, kBonusIncluded}) {
            const NumberCounts c = cumulativeCounts(a, cursor, bonusOfCells(b));
            EXPECT_EQ(std::accumulate(c.begin() + 1, c.end(), 0), (cursor + 1) * b) << cursor << " " << b;
        }
}

TEST(ChartScale, SingleDrawCountedGivesOneFullTick) {
    const ChartScale s = chartScaleOf(cumulativeCounts(firstDrawArchive(), 0, Bonus::excluded));
    EXPECT_EQ(s.minCount, 0);
    EXPECT_EQ(s.maxCount, 1);
    // The range is 1 - 0, so one count takes the full 331 pixels, and the only tick sits at the
    // top.
    EXPECT_EQ(s.pixelsPerCount, 331.0);
    EXPECT_EQ(s.labelStep, 1);
    EXPECT_EQ(s.barHeight[2], 331);
    EXPECT_EQ(s.barHeight[24], 0);
    EXPECT_EQ(s.ticks, (std::vector<AxisMark>{{1, 331, true}}));
}

TEST(ChartScale, TicksOfARangeOf42) {
    const ChartScale s = chartScaleOf(countsOf(58, 100, 70));
    EXPECT_DOUBLE_EQ(s.pixelsPerCount, 331.0 / 42);
    EXPECT_EQ(s.labelStep, 3);
    ASSERT_EQ(s.ticks.size(), 42u);
    // Ticks start one above the minimum: 58 itself lies on the base line and gets none. That
    // leaves 100 - 58 = 42 ticks, the first at trunc(7.881) = 7.
    EXPECT_EQ(s.ticks.front().value, 59);
    EXPECT_EQ(s.ticks.front().offset, 7);
    EXPECT_EQ(s.ticks.back().value, 100);
    for (const AxisMark& t : s.ticks) EXPECT_EQ(t.labelled, t.value % 3 == 0) << t.value;  // 60, 63, ..., 99
    EXPECT_EQ(s.barHeight[1], 0);
    EXPECT_EQ(s.barHeight[3], 94);  // trunc(12 x 7.881)
}

TEST(ChartScale, TicksOfARangeOf40) {
    const ChartScale s = chartScaleOf(countsOf(51, 91, 60));
    // 331 / (91 - 51) = 8.275. Labels follow multiples of the step in the count itself, not the
    // distance from the minimum, so 52 is labelled although it is the first tick.
    EXPECT_DOUBLE_EQ(s.pixelsPerCount, 8.275);
    EXPECT_EQ(s.labelStep, 2);
    ASSERT_EQ(s.ticks.size(), 40u);
    EXPECT_EQ(s.ticks.front().value, 52);
    EXPECT_EQ(s.ticks.back().value, 91);
    for (const AxisMark& t : s.ticks) EXPECT_EQ(t.labelled, t.value % 2 == 0) << t.value;  // 52, 54, ..., 90
}

TEST(ChartScale, EqualCountsAreChartedOnARangeOfOne) {
    // A range of zero would leave nothing to divide 331 by. It is taken as one, which puts a
    // single tick at 21, above every count, while all bars stay flat.
    const ChartScale s = chartScaleOf(countsOf(20, 20, 20));
    EXPECT_EQ(s.minCount, 20);
    EXPECT_EQ(s.maxCount, 20);
    EXPECT_EQ(s.pixelsPerCount, 331.0);
    EXPECT_EQ(s.labelStep, 1);
    for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(s.barHeight[static_cast<std::size_t>(n)], 0) << n;
    EXPECT_EQ(s.ticks, (std::vector<AxisMark>{{21, 331, true}}));
}

// A wider range than the chart can show at a tenth of a pixel: the highest bars stop at
// the chart's top instead of running over it.
TEST(ChartScale, WideRangeIsHeldAtATenthOfAPixel) {
    const ChartScale s = chartScaleOf(countsOf(0, 4000, 10));
    // 331 / 4000 would be 0.08275, which is raised to the lower limit of 0.1.
    EXPECT_EQ(s.pixelsPerCount, 0.1);
    EXPECT_EQ(s.labelStep, 161);
    EXPECT_EQ(s.barHeight[2], 331);  // 400 at a tenth of a pixel, past the chart's 331
    EXPECT_EQ(s.barHeight[3], 1);
    ASSERT_FALSE(s.ticks.empty());
    EXPECT_EQ(s.ticks.back().offset, 334);  // the ticks from 335 on are passed over
    EXPECT_GT(s.ticks.size(), 3300u);
}

TEST(TrendSeries, StartsAt7_220AndStepsByTheBonusOfTheFirstDraw) {
    const DrawArchive a = firstDrawArchive();
    const TrendSeries with = trendSeriesOf(a, 0, kFixtureDraws, 24, Bonus::included);
    ASSERT_GE(with.points.size(), 2u);
    EXPECT_EQ(with.points[0], (TrendPoint{7, 220}));
    // 24 is the bonus of draw 0, so with the bonus included the draw is a hit and y falls; 214.5
    // is cut to 214. With it excluded, the same draw is a miss and y rises by one to 221.
    EXPECT_EQ(with.points[1], (TrendPoint{8, 214}));  // 220 - 5.5
    EXPECT_EQ(with.hitStep, -5.5);
    const TrendSeries without = trendSeriesOf(a, 0, kFixtureDraws, 24, Bonus::excluded);
    EXPECT_EQ(without.points[1], (TrendPoint{8, 221}));
    EXPECT_NEAR(without.hitStep, -6.8, 1e-12);
}

TEST(TrendSeries, CarriesTheRealHeightAndTruncatesTowardZero) {
    HistoryBuilder b(kFixtureDraws, numbersExcept({39}));
    for (int i = 0; i < kFixtureDraws; ++i) b.put(i, 1, 39);
    const TrendSeries t = trendSeriesOf(b.build(), 0, kFixtureDraws, 39, Bonus::included);
    EXPECT_EQ(t.points[1].y, 214);  // 214.5
    EXPECT_EQ(t.points[2].y, 209);  // 209.0, not 214 - 5.5 truncated again
    EXPECT_EQ(t.points[40].y, 0);
    // After 41 hits the height is 220 - 41 x 5.5 = -5.5. Rounding down would give -6, so this
    // point tells truncation toward zero from flooring.
    EXPECT_EQ(t.points[41].y, -5);  // -5.5
    EXPECT_EQ(t.points[41].x, 48);
}

TEST(TrendSeries, SpanEndAndPointCount) {
    struct Case {
        int draws, start, limit;
        int span, endIndex;
        std::size_t points;
    };
    // The span is limit - start, at most 600; the end index is start + span - 1, and the points
    // are one more than the span because the starting point comes before any draw. For 10..50 that
    // gives 40, 49 and 41.
    const Case cases[] = {
        {kFixtureDraws, kFixtureDraws - 1, kFixtureDraws, 1, kFixtureDraws - 1, 2},
        {kFixtureDraws, 0, kFixtureDraws, kFixtureDraws, kFixtureDraws - 1, kFixtureDraws + 1},
        {kFixtureDraws, 10, 50, 40, 49, 41},
        {700, 100, 700, 600, 699, 601},
        {700, 0, 700, 700, 599, 601},  // capped at 600 draws
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.limit << " of " << c.draws);
        const TrendSeries t = trendSeriesOf(HistoryBuilder(c.draws).build(), c.start, c.limit, 1, Bonus::included);
        EXPECT_EQ(t.span, c.span);
        EXPECT_EQ(t.trendEndIndex, c.endIndex);
        ASSERT_EQ(t.points.size(), c.points);
        EXPECT_EQ(t.points.back().x, 7 + static_cast<int>(c.points) - 1);
    }
}

TEST(TrendSpanLabel, CountsDrawsUpToTheCap) {
    EXPECT_EQ(trendSpanLabel(1), "1 Draw");
    EXPECT_EQ(trendSpanLabel(2), "2  Draws");
    EXPECT_EQ(trendSpanLabel(529), "529  Draws");
    EXPECT_EQ(trendSpanLabel(600), "600  Draws");
    EXPECT_EQ(trendSpanLabel(601), "600  Draws");
}

}  // namespace
}  // namespace kesto5
