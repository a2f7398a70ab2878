/*
 * Checks how numbers are counted over a span of draws and how bar heights, axis marks and label
 * steps follow from those counts. Most tests build a small history with known contents and run it
 * through computeFrequencyCounts. The axis mark tests fill a FrequencyCounts by hand instead, so
 * they depend on no archive. The scale, in pixels per count, links both halves: it sets the bar
 * heights and the distance between marks.
 */
#include "analysis/frequency_counts.h"

#include <gtest/gtest.h>

#include <numeric>

#include "archive/selection_state.h"
#include "test_archives.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using test::HistoryBuilder;
using test::numbersExcept;

// Counts are indexed by the number itself, so the sum starts at 1 and leaves out slot 0.
int total(const FrequencyCounts& f) { return std::accumulate(f.counts.begin() + 1, f.counts.end(), 0); }

TEST(FrequencyCounts, TotalIsSpanRowsTimesCountedCells) {
    const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({38, 39})).build();
    for (int w = 1; w <= 5; ++w)
        for (int b : {kBonusExcluded, kBonusIncluded}) {
            SCOPED_TRACE(testing::Message() << "window " << w << " bonus count " << b);
            // The loop value b is both the bonus choice and the cells counted per draw: 14 draws
            // give 84 with the bonus and 70 without.
            EXPECT_EQ(total(computeFrequencyCounts(a, spanOfNumber(w), bonusOfCells(b))), spanSize(spanOfNumber(w)) * b);
        }
}

TEST(FrequencyCounts, CountsOnlyTheSpanAndTheChosenCells) {
    // The filler avoids 38 and 39, so their counts come from the rows placed here alone. Row 312
    // is the newest, so the last 14 draws are rows 299 to 312 and row 298 falls just outside.
    const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({38, 39}))
                              .putRow(298, 1, 39)  // just before the last 14 draws
                              .putRow(299, 1, 39)  // first of the last 14
                              .putRow(312, 6, 38)  // bonus of the newest draw
                              .build();
    EXPECT_EQ(computeFrequencyCounts(a, Span::past14, Bonus::included).counts[39], 1);
    EXPECT_EQ(computeFrequencyCounts(a, Span::past28, Bonus::included).counts[39], 2);
    EXPECT_EQ(computeFrequencyCounts(a, Span::past14, Bonus::included).counts[38], 1);
    EXPECT_EQ(computeFrequencyCounts(a, Span::past14, Bonus::excluded).counts[38], 0);
}

TEST(FrequencyCounts, MinimumIsFoundAtEitherEndOfTheNumbers) {
    // A search for the minimum that skipped the first or last number would miss the zero placed
    // there.
    for (int absent : {1, 39}) {
        SCOPED_TRACE(absent);
        const FrequencyCounts f = computeFrequencyCounts(HistoryBuilder(test::kFixtureDraws, numbersExcept({absent})).build(), Span::past312, Bonus::included);
        EXPECT_EQ(f.counts[static_cast<std::size_t>(absent)], 0);
        EXPECT_EQ(f.minCount, 0);
        EXPECT_EQ(frequencyBarHeight(f, absent), 0);
    }
}

TEST(FrequencyCounts, MaxCountIsAtLeastOne) {
    // Draws with no numbers at all: every count 0, yet the range is one count.
    const FrequencyCounts f = computeFrequencyCounts(DrawArchive::fromHistory(std::vector<Draw>(test::kFixtureDraws)), Span::past312, Bonus::included);
    EXPECT_EQ(f.minCount, 0);
    // A range of at least one count keeps the division for the scale away from zero: 331 / 1 =
    // 331.
    EXPECT_EQ(f.maxCount, 1);
    EXPECT_EQ(f.scale, 331);
    EXPECT_EQ(f.labelStep, 1);
}

TEST(FrequencyCounts, AllCountsEqualGiveFlatBarsOnAOneCountScale) {
    const FrequencyCounts f = computeFrequencyCounts(test::evenArchive(), Span::past312, Bonus::included);
    // 312 draws of 6 cells spread evenly over 39 numbers give 1872 / 39 = 48 each.
    EXPECT_EQ(f.minCount, 48);
    EXPECT_EQ(f.maxCount, 48);
    EXPECT_EQ(f.scale, 331);
    EXPECT_EQ(f.labelStep, 1);
    for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(frequencyBarHeight(f, n), 0) << n;
    // A second mark would lie at 662, beyond the axis.
    EXPECT_EQ(frequencyAxisMarks(f), (std::vector<AxisMark>{{49, 331, true}}));
}

TEST(FrequencyCounts, ScaleIsTruncatedAndBarsMeasureFromTheMinimum) {
    // Row 1 holds 22..27; one cell moved from 22 to 7 gives counts 47, 48 and 49.
    const FrequencyCounts g =
        computeFrequencyCounts(HistoryBuilder(test::kFixtureDraws).putRow(1, 1, 7).build(), Span::past312, Bonus::included);
    EXPECT_EQ(g.counts[22], 47);
    EXPECT_EQ(g.counts[7], 49);
    EXPECT_EQ(g.minCount, 47);
    EXPECT_EQ(g.maxCount, 49);
    EXPECT_EQ(g.scale, 165);  // 331 / 2 = 165.5
    EXPECT_EQ(frequencyBarHeight(g, 22), 0);
    EXPECT_EQ(frequencyBarHeight(g, 1), 165);
    // Two counts of 165 pixels; truncating the scale leaves the tallest bar one pixel short of
    // 331.
    EXPECT_EQ(frequencyBarHeight(g, 7), 330);
}

TEST(FrequencyCounts, LabelStepKeepsLabelsSixteenPixelsApart) {
    // Indexed by scale, with slot 0 unused. The step is the smallest whose labels lie more than 16
    // pixels apart, so scale 16 still needs 2 and only 17 gets by with 1.
    const int expected[] = {0, 17, 9, 6, 5, 4, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    for (int scale = 1; scale <= 17; ++scale) EXPECT_EQ(labelStepFor(scale), expected[scale]) << scale;
    EXPECT_EQ(labelStepFor(331), 1);
    EXPECT_EQ(labelStepFor(0.1), 161);
    EXPECT_EQ(labelStepFor(331.0 / 42), 3);
}

TEST(FrequencyCounts, AxisMarksOfScaleThirteen) {
    FrequencyCounts f;
    f.minCount = 37;
    f.maxCount = 61;
    f.scale = 13;
    f.labelStep = 2;
    const std::vector<AxisMark> marks = frequencyAxisMarks(f);
    // Mark 25 lies at 325 and stands for 62, one above the highest count; mark 26 would need 338.
    ASSERT_EQ(marks.size(), 25u);
    for (std::size_t k = 1; k <= marks.size(); ++k) {
        const AxisMark& m = marks[k - 1];
        EXPECT_EQ(m.offset, 13 * static_cast<int>(k));
        EXPECT_EQ(m.value, 37 + static_cast<int>(k));
        EXPECT_EQ(m.labelled, m.value % 2 == 0) << m.value;
    }
    EXPECT_EQ(marks.back().offset, 325);
}

TEST(FrequencyCounts, AxisMarksStopBelow335) {
    FrequencyCounts f;
    f.scale = 67;  // 335 itself is not a mark
    f.labelStep = 1;
    // Offsets 67, 134, 201 and 268 fit.
    EXPECT_EQ(frequencyAxisMarks(f).size(), 4u);
    f.scale = 1;
    f.labelStep = 17;
    const std::vector<AxisMark> marks = frequencyAxisMarks(f);
    ASSERT_EQ(marks.size(), 334u);
    // The minimum is left at 0, so the mark at index 16 has value 17, a multiple of the step.
    EXPECT_TRUE(marks[16].labelled);   // value 17
    EXPECT_FALSE(marks[17].labelled);  // value 18
}

}  // namespace
}  // namespace kesto5
