#include "analysis/overdue_ratings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive/selection_state.h"
#include "test_archives.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using test::HistoryBuilder;
using test::numbersExcept;

const std::vector<int> kNoNumbers;

TEST(OverdueRatings, SliceBoundariesAndWeights) {
    // One appearance of 38 in row r puts it k / divisor below 39, which never appears.
    struct Case {
        int row, slice;
        double divisor;
    };
    const Case cases[] = {{130, 1, 156}, {131, 2, 91}, {221, 2, 91}, {222, 3, 45},
                          {284, 3, 45},  {285, 4, 14}, {298, 4, 14}, {299, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({38, 39})).putRow(c.row, 1, 38).build();
        const OverdueRatings o = computeOverdueRatings(a, Bonus::excluded);
        EXPECT_NEAR(o.rawRating[39] - o.rawRating[38], c.slice / c.divisor, 1e-12);
    }
}

TEST(OverdueRatings, BonusColumnCountsOnlyWhenIncluded) {
    const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({38, 39})).putRow(299, 6, 38).build();
    const OverdueRatings excluded = computeOverdueRatings(a, Bonus::excluded);
    EXPECT_EQ(excluded.rawRating[38], excluded.rawRating[39]);
    const OverdueRatings included = computeOverdueRatings(a, Bonus::included);
    EXPECT_NEAR(included.rawRating[39] - included.rawRating[38], 5.0 / 7, 1e-12);
}

TEST(OverdueRatings, NegativeRatingsShiftTheHottestNumberToZero) {
    // Only number 1 is ever drawn, once per row: it falls to 5/3 - 21.0333 before the
    // shift, every other number stays at 15 x 5/45 = 5/3.
    HistoryBuilder b(test::kFixtureDraws, kNoNumbers);
    for (int r = 1; r <= kRingSlots; ++r) b.putRow(r, 1, 1);
    const OverdueRatings o = computeOverdueRatings(b.build(), Bonus::excluded);
    const double shifted = 130.0 / 156 + 2 + 3 * 63.0 / 45 + 4 + 5 * 2;
    EXPECT_EQ(o.rawRating[1], 0.0);
    EXPECT_NEAR(o.rawRating[2], shifted, 1e-12);
    EXPECT_NEAR(o.topRating, shifted, 1e-12);
    EXPECT_EQ(o.barScale, 15);        // 331 / 21.03 = 15.7
    EXPECT_EQ(o.barHeight[1], 0);
    EXPECT_EQ(o.barHeight[2], 312);   // 4 x trunc(21.03 x 3.75 = 78.9)
    EXPECT_EQ(o.barHeight[39], 312);
}

TEST(OverdueRatings, WithoutNegativeRatingsTheChartIsBasedAtZero) {
    // Number 1 in each row of the oldest slice only: 5/3 - 130/156 = 5/6, still positive.
    HistoryBuilder b(test::kFixtureDraws, kNoNumbers);
    for (int r = 1; r <= 130; ++r) b.putRow(r, 1, 1);
    const OverdueRatings o = computeOverdueRatings(b.build(), Bonus::excluded);
    EXPECT_NEAR(o.rawRating[1], 5.0 / 6, 1e-12);
    EXPECT_NEAR(o.topRating, 5.0 / 3, 1e-12);
    EXPECT_EQ(o.barScale, 198);       // 331 / (5/3) = 198.6
    EXPECT_EQ(o.barHeight[1], 164);   // 4 x trunc(5/6 x 49.5 = 41.25), not 0
    EXPECT_EQ(o.barHeight[2], 328);   // 4 x trunc(82.5)
}

TEST(OverdueRatings, EqualRatingsHaveNoRangeAndFlatBars) {
    // Every number equally often in each slice (20, 14, 9, 2 and 2 times), the leftover
    // cells empty: all ratings are the same negative value.
    HistoryBuilder b(test::kFixtureDraws, kNoNumbers);
    const int slicePerNumber[] = {0, 20, 14, 9, 2, 2};
    for (int k = 1; k <= 5; ++k) {
        int placed = 0;
        const int cells = kNumbers * slicePerNumber[k];
        for (int r = spanStartRow(spanOfNumber(k)); r < spanStartRow(spanOfNumber(k + 1)); ++r)
            for (int c = 1; c <= kCellsPerDraw && placed < cells; ++c, ++placed) b.putRow(r, c, placed % kNumbers + 1);
    }
    const OverdueRatings o = computeOverdueRatings(b.build(), Bonus::included);
    EXPECT_EQ(o.topRating, 0.0);
    EXPECT_EQ(o.barScale, 1);
    for (int n = 1; n <= kNumbers; ++n) {
        EXPECT_EQ(o.rawRating[static_cast<std::size_t>(n)], 0.0) << n;
        EXPECT_EQ(o.barHeight[static_cast<std::size_t>(n)], 0) << n;
    }
}

TEST(OverdueRatings, HeightsOfAPatternArchiveAreWholeStepsUpToTheSpan) {
    // 38 and 39 are never drawn, so they are the coldest and get the tallest bars.
    const OverdueRatings o = computeOverdueRatings(HistoryBuilder(test::kFixtureDraws, numbersExcept({38, 39})).build(), Bonus::included);
    EXPECT_EQ(o.topRating, o.rawRating[39]);
    int lowest = 331;
    for (int n = 1; n <= kNumbers; ++n) {
        const int h = o.barHeight[static_cast<std::size_t>(n)];
        EXPECT_EQ(h % 4, 0) << n;
        EXPECT_LE(h, o.barHeight[39]) << n;
        lowest = std::min(lowest, h);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_LE(o.barHeight[39], 331);
    EXPECT_GT(o.barHeight[39], 331 - o.topRating - 4);  // the scale is 331 / range, truncated
}

TEST(OverdueBarScale, StretchesTheRangeToTheChartSpan) {
    struct Case {
        double range;
        int scale;
    };
    const Case cases[] = {
        {0.5, 662}, {1.0, 331}, {21.0, 15}, {331.0, 1}, {400.0, 1},  // above 331: at least 1
        {0.0, 1},                                                      // nothing to stretch
        {0.001, 32767}, {331.0 / 40000, 32767},                        // kept within 16 bits
    };
    for (const Case& c : cases) EXPECT_EQ(overdueBarScale(c.range), c.scale) << c.range;
}

TEST(OverdueBarHeight, TruncatesToWholeStepsOfFour) {
    EXPECT_EQ(overdueBarHeight(28.96, 4), 112);  // product 28.96
    EXPECT_EQ(overdueBarHeight(36.05, 4), 144);  // product 36.05
    EXPECT_EQ(overdueBarHeight(0.5, 662), 328);  // product 82.75
    EXPECT_EQ(overdueBarHeight(3.99, 1), 0);     // product 0.9975
}

}  // namespace
}  // namespace kesto5
