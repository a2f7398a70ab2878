/*
 * Checks the chain behind the conjunction chart: counting how often other numbers came up in the
 * draws that hold a tested number, turning those counts into a pixel scale, and mapping a click
 * back to a number. The counting tests run on small built histories in which the tested number
 * appears just where a row places it. The scale tests skip the archive and fill the counts by
 * hand, so each part can fail on its own.
 */
#include "analysis/conjunction_counts.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>

#include "archive/selection_state.h"
#include "test_archives.h"

namespace kesto5 {
namespace {

using test::HistoryBuilder;
using test::numbersExcept;

// Slot 0 is left out because the array is indexed by the drawn number itself, from 1.
int sumOfCounts(const ConjunctionCounts& c) { return std::accumulate(c.count.begin() + 1, c.count.end(), 0); }

// 39 drawn in three rows around the start of the last 14 draws: as a regular number in
// rows 298 and 299, as the bonus in row 305.
DrawArchive conjunctionArchive() {
    // The filler leaves 39 out, so only these rows can count. The last argument of makeDraw is the
    // bonus. The last 14 draws are rows 299 to 312, which puts 298 just outside.
    return HistoryBuilder(test::kFixtureDraws, numbersExcept({39}))
        .row(298, makeDraw(39, 10, 11, 13, 14, 15))
        .row(299, makeDraw(3, 39, 6, 12, 34, 21))
        .row(305, makeDraw(1, 2, 3, 4, 5, 39))
        .build();
}

// The sum of 4 proves that no number beyond the four named ones was counted.
TEST(CountConjunctions, BonusExcludedCountsRegularNumbersOnBothSides) {
    const ConjunctionCounts c = countConjunctions(conjunctionArchive(), 39, Bonus::excluded, Span::past14);
    EXPECT_EQ(c.timesDrawn, 1);
    for (int n : {3, 6, 12, 34}) EXPECT_EQ(c.count[static_cast<std::size_t>(n)], 1) << n;
    EXPECT_EQ(c.count[21], 0);  // the bonus of row 299
    EXPECT_EQ(c.count[1], 0);   // row 305 holds 39 only as its bonus
    EXPECT_EQ(c.count[39], 0);
    EXPECT_EQ(sumOfCounts(c), 4);
}

// Each matching draw of six numbers adds its five others, so two draws give 10: 3 twice and eight
// numbers once.
TEST(CountConjunctions, BonusIncludedCountsTheBonusOnBothSides) {
    const ConjunctionCounts c = countConjunctions(conjunctionArchive(), 39, Bonus::included, Span::past14);
    EXPECT_EQ(c.timesDrawn, 2);
    EXPECT_EQ(c.count[3], 2);  // in both rows
    for (int n : {1, 2, 4, 5, 6, 12, 34, 21}) EXPECT_EQ(c.count[static_cast<std::size_t>(n)], 1) << n;
    EXPECT_EQ(c.count[39], 0);
    EXPECT_EQ(sumOfCounts(c), 5 * c.timesDrawn);
}

// The second draw is row 298; row 305 still doesn't count, since 39 is its bonus.
TEST(CountConjunctions, WindowStartsAtItsFirstRow) {
    const ConjunctionCounts c = countConjunctions(conjunctionArchive(), 39, Bonus::excluded, Span::past28);
    EXPECT_EQ(c.timesDrawn, 2);
    EXPECT_EQ(c.count[10], 1);  // row 298 lies in the last 28 draws, not in the last 14
    EXPECT_EQ(countConjunctions(conjunctionArchive(), 39, Bonus::excluded, Span::past14).count[10], 0);
}

TEST(CountConjunctions, NumberNeverDrawnInTheWindowCountsNothing) {
    const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({38})).build();
    const ConjunctionCounts c = countConjunctions(a, 38, Bonus::included, Span::past312);
    EXPECT_EQ(c.timesDrawn, 0);
    EXPECT_EQ(sumOfCounts(c), 0);
}

TEST(CountConjunctions, NumberDrawnOnlyAsBonusCountsOnlyWithTheBonus) {
    const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({39})).row(305, makeDraw(1, 2, 3, 4, 5, 39)).build();
    const ConjunctionCounts five = countConjunctions(a, 39, Bonus::excluded, Span::past312);
    EXPECT_EQ(five.timesDrawn, 0);
    EXPECT_EQ(sumOfCounts(five), 0);
    const ConjunctionCounts six = countConjunctions(a, 39, Bonus::included, Span::past312);
    EXPECT_EQ(six.timesDrawn, 1);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(six.count[static_cast<std::size_t>(n)], 1) << n;
    EXPECT_EQ(sumOfCounts(six), 5);
}

// The tested slot gets 0, below the other counts, so a scale that wrongly read it would show a
// minimum of 0.
ConjunctionCounts countsOf(int everyOther, int tested) {
    ConjunctionCounts c;
    c.count.fill(static_cast<std::int16_t>(everyOther));
    c.count[static_cast<std::size_t>(tested)] = 0;
    return c;
}

// The spread is 12 - 3 = 9 and 317 / 9 truncates to 35. Reading the tested number's 0 would give a
// spread of 12 and a scale of 26.
TEST(ConjunctionScale, IgnoresTheTestedNumbersOwnCount) {
    ConjunctionCounts c = countsOf(3, 7);
    c.count[22] = 12;
    const ConjunctionScale s = conjunctionScaleOf(c, 7);
    EXPECT_EQ(s.minCount, 3);
    EXPECT_EQ(s.maxCount, 12);
    EXPECT_EQ(s.spread, 9);
    EXPECT_EQ(s.scale, 35);
    EXPECT_EQ(s.step, 1);
}

// The maximum is raised to 1, which keeps the division by the spread defined: 317 / 1.
TEST(ConjunctionScale, AllCountsZeroGiveARangeOfOne) {
    const ConjunctionScale s = conjunctionScaleOf(countsOf(0, 7), 7);
    EXPECT_EQ(s.maxCount, 1);
    EXPECT_EQ(s.minCount, 0);
    EXPECT_EQ(s.scale, 317);
    EXPECT_EQ(s.step, 1);
}

// Here minimum and maximum stay equal, and only the divisor is taken as 1.
TEST(ConjunctionScale, NoSpreadIsChartedAsOneCount) {
    const ConjunctionScale s = conjunctionScaleOf(countsOf(2, 7), 7);
    EXPECT_EQ(s.spread, 0);  // kept as counted
    EXPECT_EQ(s.minCount, 2);
    EXPECT_EQ(s.maxCount, 2);
    EXPECT_EQ(s.scale, 317);
    EXPECT_EQ(s.step, 1);
}

// 317 / 400 truncates to 0 and is held at 1. The steps keep labels apart: 2 counts of 15 pixels
// make 30, 17 counts of one pixel make 17.
TEST(ConjunctionScale, ScaleIsTruncatedAndNeverBelowOne) {
    ConjunctionCounts c = countsOf(0, 7);
    c.count[1] = 20;  // 317 / 20 = 15.85
    EXPECT_EQ(conjunctionScaleOf(c, 7).scale, 15);
    EXPECT_EQ(conjunctionScaleOf(c, 7).step, 2);
    c.count[1] = 400;
    EXPECT_EQ(conjunctionScaleOf(c, 7).scale, 1);
    EXPECT_EQ(conjunctionScaleOf(c, 7).step, 17);
}

// Columns are 15 pixels wide from x 47, so 170 gives (170 - 47) / 15 + 1 = 9. The cases sit on
// both sides of each edge of the band.
TEST(ConjunctionClick, AcceptsTheChartBandAndMapsColumnsToNumbers) {
    struct Case {
        int x, y;
        std::optional<int> number;
    };
    const Case cases[] = {
        {46, 200, std::nullopt}, {47, 200, 1},  {61, 200, 1},  {62, 200, 2},
        {170, 200, 9},           {631, 200, 39}, {632, 200, std::nullopt},
        {100, 30, std::nullopt}, {100, 31, 4},   {100, 392, 4}, {100, 393, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        // The column is looked up only after a hit; what numberAtColumn returns outside the band
        // is not pinned.
        ASSERT_EQ(conjunctionHitTest(c.x, c.y), c.number.has_value());
        if (c.number) {
            EXPECT_EQ(numberAtColumn(c.x), *c.number);
        }
    }
}

}  // namespace
}  // namespace kesto5
