#include "analysis/regression.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/selection_state.h"
#include "base/split_mix64.h"
#include "test_archives.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using test::HistoryBuilder;
using test::numbersExcept;

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsTheExactValueHalfAwayFromZero) {
    const FixedCase cases[] = {
        {0.125, 2, "0.13"},     // exact tie
        {0.0625, 3, "0.063"},   // exact tie, where half-to-even would give 0.062
        {2.675, 2, "2.67"},     // the double lies just below 2.675
        {1.005, 2, "1.00"},     // likewise below
        {0.005, 2, "0.01"},     // the double lies just above
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.49999999999999994, 0, "0"},  // largest double below one half
        {9.995, 2, "9.99"},
        {9.9951, 2, "10.00"},   // the carry reaches the integer part
        {1.0 / 3, 4, "0.3333"},
        {-123.4567, 4, "-123.4567"},
        {100.0, 2, "100.00"},
        {7.0 / 14 * 100, 2, "50.00"},
        {1e20, 2, "100000000000000000000.00"},
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},      // zero is not negative
        {1e-300, 3, "0.000"},
        {4.9e-324, 3, "0.000"},
    };
    for (const FixedCase& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, NegativeValuesKeepTheirSignWhenTheyRoundToZero) {
    EXPECT_EQ(formatFixed(-0.001, 2), "-0.00");
    EXPECT_EQ(formatFixed(-0.004, 2), "-0.00");
    EXPECT_EQ(formatFixed(-0.0049, 3), "-0.005");
    EXPECT_EQ(formatFixed(-1e-300, 4), "-0.0000");
}

TEST(FormatFixed, LargestDoubleIsWrittenInFullWithoutExponent) {
    const std::string text = formatFixed(DBL_MAX, 0);
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
    EXPECT_EQ(text.find('e'), std::string::npos);
}

// The C library prints a double's exact value too, but sends a true tie to the even digit;
// away from ties the two must agree digit for digit. The values crowd the rounding
// boundaries, where a slip of the rounding shows, over the magnitudes the texts take and up
// to where the scaled value leaves 64 bits.
TEST(FormatFixed, AgreesWithTheExactPrintingOfTheCLibraryAwayFromTies) {
    SplitMix64 generator(2024);
    char exact[200];
    int checked = 0;
    for (int i = 0; i < 40000; ++i) {
        const int decimals = static_cast<int>(generator.below(5));
        const double scale = std::pow(10.0, decimals);
        // A boundary k + 1/2 at the last digit, or any value, in magnitudes 1e-6 .. 1e19.
        const double magnitude = std::pow(10.0, static_cast<double>(generator.below(26)) - 6);
        double value = static_cast<double>(generator.below(1000000)) / 1000000.0 * magnitude;
        if (generator.below(2) == 0) value = (std::floor(value * scale) + 0.5) / scale;
        for (int step = static_cast<int>(generator.below(5)) - 2; step < 0; ++step) value = std::nextafter(value, 0.0);
        for (int step = static_cast<int>(generator.below(3)); step > 0; --step) value = std::nextafter(value, 1e300);
        if (generator.below(2) == 0) value = -value;

        // A true tie ends at the digit after the last one kept, well within 120 places.
        std::snprintf(exact, sizeof exact, "%.120f", std::fabs(value));
        const std::string digits(exact);
        const std::size_t point = digits.find('.');
        const std::string rest = digits.substr(point + 1 + static_cast<std::size_t>(decimals));
        if (rest.find_first_not_of('0', 1) == std::string::npos && rest[0] == '5') continue;  // a true tie
        char text[400];
        std::snprintf(text, sizeof text, "%s%.*f", value < 0 ? "-" : "", decimals, std::fabs(value));
        ASSERT_EQ(formatFixed(value, decimals), text) << std::hexfloat << value << " with " << decimals;
        ++checked;
    }
    EXPECT_GT(checked, 30000);
}

TEST(PadLeft, AddsSpacesOnTheLeftOnly) {
    EXPECT_EQ(padLeft("7.14", 5), " 7.14");
    EXPECT_EQ(padLeft("100.00", 5), "100.00");
    EXPECT_EQ(padLeft("", 3), "   ");
}

TEST(OccurrenceSeries, MarksRowsHoldingTheNumberInTheCountedCells) {
    const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({39}))
                              .put(0, 1, 39)       // outside the last 312 draws
                              .putRow(1, 3, 39)
                              .putRow(100, 6, 39)  // as the bonus
                              .putRow(312, 1, 39)
                              .build();
    const OccurrenceSeries five = buildOccurrenceSeries(a, 39, Bonus::excluded);
    const OccurrenceSeries six = buildOccurrenceSeries(a, 39, Bonus::included);
    int fiveTotal = 0, sixTotal = 0;
    for (int i = 1; i <= kRingSlots; ++i) {
        fiveTotal += five.y[static_cast<std::size_t>(i)];
        sixTotal += six.y[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(fiveTotal, 2);
    EXPECT_EQ(sixTotal, 3);
    EXPECT_EQ(five.y[1], 1);
    EXPECT_EQ(five.y[312], 1);
    EXPECT_EQ(five.y[100], 0);
    EXPECT_EQ(six.y[100], 1);
}

TEST(RegressWindow, PositionMomentsDependOnlyOnTheWindowSize) {
    const OccurrenceSeries series =
        buildOccurrenceSeries(HistoryBuilder(test::kFixtureDraws).build(), 5, Bonus::included);
    for (int w = 1; w <= 5; ++w) {
        const double n = spanSize(spanOfNumber(w));
        const RegressionResult r = regressWindow(series, spanOfNumber(w));
        EXPECT_DOUBLE_EQ(r.meanX, (n + 1) / 2) << w;
        EXPECT_DOUBLE_EQ(r.sumXX, n * (n * n - 1) / 12) << w;
    }
    EXPECT_DOUBLE_EQ(regressWindow(series, Span::past14).sumXX, 227.5);
}

// Window 5 of a series with a single 1, in the newest or the oldest of its 14 rows.
OccurrenceSeries singleHit(int row) {
    OccurrenceSeries s;
    s.y[static_cast<std::size_t>(row)] = 1;
    return s;
}

TEST(RegressWindow, SingleDrawAtEitherEndOfTheWindow) {
    const RegressionResult newest = regressWindow(singleHit(312), Span::past14);
    EXPECT_DOUBLE_EQ(newest.meanY, 1.0 / 14);
    EXPECT_DOUBLE_EQ(newest.sumXY, 6.5);
    EXPECT_DOUBLE_EQ(newest.slope, 1.0 / 35);
    EXPECT_DOUBLE_EQ(newest.intercept, -1.0 / 7);
    EXPECT_DOUBLE_EQ(newest.endValue, 0.4 - 1.0 / 7);
    ASSERT_TRUE(newest.correlationDefined);
    EXPECT_NEAR(newest.correlation, 1 / std::sqrt(5.0), 1e-12);

    const RegressionResult oldest = regressWindow(singleHit(299), Span::past14);
    EXPECT_DOUBLE_EQ(oldest.slope, -1.0 / 35);
    EXPECT_DOUBLE_EQ(oldest.intercept, 2.0 / 7);
    EXPECT_NEAR(oldest.correlation, -1 / std::sqrt(5.0), 1e-12);

    // Row 298 lies before window 5 and leaves it empty.
    EXPECT_FALSE(regressWindow(singleHit(298), Span::past14).correlationDefined);
    EXPECT_TRUE(regressWindow(singleHit(298), Span::past28).correlationDefined);
}

TEST(RegressionTexts, SingleDrawAtEitherEndOfTheWindow) {
    const RegressionTexts newest = formatRegressionTexts(regressWindow(singleHit(312), Span::past14), Span::past14, Bonus::excluded);
    EXPECT_EQ(newest.regressionFactor, "  28.57");
    EXPECT_EQ(newest.correlation, "  0.4472");
    EXPECT_EQ(newest.correlationPercent, "{20.000%}");
    EXPECT_EQ(newest.frequency, " 7.14%");
    EXPECT_EQ(newest.expectedFrequency, "{11.11%}");

    // Squared, the percent of a falling line is positive too.
    const RegressionTexts oldest = formatRegressionTexts(regressWindow(singleHit(299), Span::past14), Span::past14, Bonus::included);
    EXPECT_EQ(oldest.regressionFactor, " -28.57");
    EXPECT_EQ(oldest.correlation, " -0.4472");
    EXPECT_EQ(oldest.correlationPercent, "{20.000%}");
    EXPECT_EQ(oldest.expectedFrequency, "{13.33%}");
}

TEST(RegressionTexts, NumberAbsentFromTheWindowShowsDashes) {
    const RegressionResult r = regressWindow(OccurrenceSeries{}, Span::past14);
    EXPECT_FALSE(r.correlationDefined);
    EXPECT_EQ(r.slope, 0.0);
    const RegressionTexts t = formatRegressionTexts(r, Span::past14, Bonus::excluded);
    EXPECT_EQ(t.regressionFactor, "   0.00");
    EXPECT_EQ(t.correlation, "  --.---");
    EXPECT_EQ(t.correlationPercent, "{--.---%}");
    EXPECT_EQ(t.frequency, " 0.00%");
}

TEST(RegressionTexts, NumberInEveryDrawOfTheWindowShowsDashesAndAFullFrequency) {
    OccurrenceSeries s;
    for (int i = 285; i <= kRingSlots; ++i) s.y[static_cast<std::size_t>(i)] = 1;
    const RegressionResult r = regressWindow(s, Span::past28);
    EXPECT_FALSE(r.correlationDefined);
    EXPECT_EQ(r.slope, 0.0);
    const RegressionTexts t = formatRegressionTexts(r, Span::past28, Bonus::included);
    EXPECT_EQ(t.frequency, "100.00%");
    EXPECT_EQ(t.correlation, "  --.---");
    EXPECT_EQ(t.correlationPercent, "{--.---%}");
    EXPECT_EQ(t.regressionFactor, "   0.00");
    // Window 3 holds rows without the number, so it has a correlation.
    EXPECT_TRUE(regressWindow(s, Span::past91).correlationDefined);
}

TEST(RegressionTexts, SmallNegativeSlopeKeepsItsMinusSign) {
    RegressionResult r;
    r.intercept = 0.1;
    r.endValue = 0.1 - 0.000004 * 14;  // -0.000004 per draw over 14 draws
    EXPECT_EQ(formatRegressionTexts(r, Span::past14, Bonus::excluded).regressionFactor, "  -0.00");
}

TEST(RegressionLine, RisesFromTheSpanStartToItsBaseAtTheNewestDraw) {
    // A flat line sits on its base, from the first row of each span to x 630.
    const int startX[] = {0, 8, 268, 450, 576, 604};
    const int base[] = {0, 297, 263, 229, 195, 161};
    for (int w = 1; w <= 5; ++w)
        EXPECT_EQ(regressionLineOf(regressWindow(OccurrenceSeries{}, spanOfNumber(w)), spanOfNumber(w)),
                  (RegressionLine{startX[w], base[w], 630, base[w]}))
            << w;

    // Both ends truncate toward zero: 270 a = -38.57 gives -38, 270 e = 69.43 gives 69.
    EXPECT_EQ(regressionLineOf(regressWindow(singleHit(312), Span::past14), Span::past14), (RegressionLine{604, 268, 630, 161}));
    // 270 a = 77.14 gives 77, 270 e = -30.86 gives -30.
    EXPECT_EQ(regressionLineOf(regressWindow(singleHit(299), Span::past14), Span::past14), (RegressionLine{604, 54, 630, 161}));
}

}  // namespace
}  // namespace kesto5
