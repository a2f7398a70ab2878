/*
 * Checks the probability functions against results reached another way: exact counts, step-by-step
 * convolution, closed formulas and table values. A law is a vector indexed by outcome, law[s]
 * being the probability of s, and convolving two laws gives the law of the sum. Tolerances follow
 * the size of the expected value, and exact comparison is kept for results that doubles hold
 * exactly.
 */
#include "analysis/probability_laws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kesto5 {
namespace {

TEST(ProbabilityLaws, BinomialsAndTheHypergeometricLawOfFiveOfThirtyNine) {
    EXPECT_NEAR(std::exp(logChoose(39, 5)), 575757, 1e-6);
    EXPECT_NEAR(std::exp(logChoose(39, 6)), 3262623, 1e-5);
    // Choosing more than there are, or fewer than none, has zero ways. The result must be exactly
    // 0, as the exponential of minus infinity is.
    EXPECT_EQ(std::exp(logChoose(5, 6)), 0.0);
    EXPECT_EQ(std::exp(logChoose(5, -1)), 0.0);
    // C(5,j) C(34,5-j) of C(39,5): matches of five picked numbers among five drawn.
    const double ways[] = {278256, 231880, 59840, 5610, 170, 1};
    const std::vector<double> law = hypergeometricLaw(39, 5, 5);
    ASSERT_EQ(law.size(), 6u);
    // The six counts add up to 575757, so the expected probabilities sum to 1.
    for (int j = 0; j <= 5; ++j) EXPECT_NEAR(law[static_cast<std::size_t>(j)], ways[j] / 575757, 1e-15) << j;
    // Matches run from 0 to the smaller of the two numbers, here 3, which makes four entries.
    EXPECT_EQ(hypergeometricLaw(39, 3, 6).size(), 4u);
}

TEST(ProbabilityLaws, ConvolutionPowerIsRepeatedConvolution) {
    // The middle entry is 0.5 * 0.75 + 0.5 * 0.25 = 0.5. All the products are exact in binary, so
    // plain equality works.
    EXPECT_EQ(convolve(std::vector<double>{0.5, 0.5}, std::vector<double>{0.25, 0.75}),
              (std::vector<double>{0.125, 0.5, 0.375}));
    // The sum of no copies is certainly 0.
    EXPECT_EQ(convolutionPower(std::vector<double>{0.3, 0.7}, 0), std::vector<double>{1.0});

    for (int k : {5, 6}) {
        const std::vector<double> law = hypergeometricLaw(39, k, k);
        std::vector<double> repeated{1.0};
        for (int times = 1; times <= 120; ++times) {
            repeated = convolve(repeated, law);
            // The repeated law has to grow through every count, but is compared only at these few.
            // At 120 copies of the law for k = 5 it has 5 * 120 + 1 = 601 entries.
            if (times != 1 && times != 2 && times != 7 && times != 40 && times != 120) continue;
            SCOPED_TRACE(testing::Message() << "k " << k << ", " << times << " times");
            const std::vector<double> power = convolutionPower(law, times);
            ASSERT_EQ(power.size(), repeated.size());
            for (std::size_t s = 0; s < power.size(); ++s) ASSERT_NEAR(power[s], repeated[s], 1e-12) << s;
        }
    }
    // Leading zeros: three copies of a law on {1, 2} live on 3..6.
    const std::vector<double> shifted = convolutionPower(std::vector<double>{0, 0.5, 0.5}, 3);
    const std::vector<double> expected{0, 0, 0, 0.125, 0.375, 0.375, 0.125};
    ASSERT_EQ(shifted.size(), expected.size());
    for (std::size_t s = 0; s < expected.size(); ++s) EXPECT_NEAR(shifted[s], expected[s], 1e-15) << s;
}

TEST(ProbabilityLaws, ConvolutionPowerOfManyCopiesKeepsItsMeanAndTails) {
    // 30,000 Bernoulli(0.3): the binomial law, whose first term (0.7^30000) underflows.
    const int n = 30000;
    const std::vector<double> law = convolutionPower(std::vector<double>{0.7, 0.3}, n);
    double total = 0, mean = 0;
    for (std::size_t s = 0; s < law.size(); ++s) {
        ASSERT_GE(law[s], 0.0);
        total += law[s];
        mean += static_cast<double>(s) * law[s];
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    // The mean of the sum is 30000 * 0.3.
    EXPECT_NEAR(mean, 9000, 1e-6);
    // The logarithms are added before the exponential is taken, since the powers alone would
    // underflow.
    const auto binomial = [&](int s) {
        return std::exp(logChoose(n, s) + s * std::log(0.3) + (n - s) * std::log(0.7));
    };
    // One standard deviation is about 79, so 8500 and 9400 lie five or more from the mean.
    // Comparing the ratio demands relative accuracy there, where a difference would be too small
    // to tell anything.
    for (int s : {8500, 8800, 9000, 9100, 9400})
        EXPECT_NEAR(law[static_cast<std::size_t>(s)] / binomial(s), 1.0, 1e-8) << s;
}

// Both tails count the end itself, so at 1 each is 0.75 and they overlap in the middle entry. Ends
// outside the law give 0 or the full 1.
TEST(ProbabilityLaws, TailsIncludeTheirEnd) {
    const std::vector<double> law{0.25, 0.5, 0.25};
    EXPECT_EQ(lowerTail(law, -1), 0.0);
    EXPECT_EQ(lowerTail(law, 0), 0.25);
    EXPECT_EQ(lowerTail(law, 1), 0.75);
    EXPECT_EQ(lowerTail(law, 9), 1.0);
    EXPECT_EQ(upperTail(law, -3), 1.0);
    EXPECT_EQ(upperTail(law, 1), 0.75);
    EXPECT_EQ(upperTail(law, 2), 0.25);
    EXPECT_EQ(upperTail(law, 3), 0.0);
}

TEST(ProbabilityLaws, ChiSquareSurvivalAgreesWithTablesAndClosedForms) {
    struct Case {
        double x, df, survival, tolerance;
    };
    // A tolerance of 0 asks for exactly 1 at x = 0.
    const Case cases[] = {
        {3.841459, 1, 0.05, 1e-7},   {6.634897, 1, 0.01, 1e-7},  {18.307038, 10, 0.05, 1e-7},
        {53.383541, 38, 0.05, 1e-7}, {61.162087, 38, 0.01, 1e-7}, {124.342113, 100, 0.05, 1e-7},
        {1e-9, 38, 1.0, 1e-12},      {0, 38, 1.0, 0},            {400, 38, 0.0, 1e-50},
    };
    for (const Case& c : cases) EXPECT_NEAR(chiSquareSurvival(c.x, c.df), c.survival, c.tolerance) << c.x << " " << c.df;
    // Two degrees of freedom: exp(-x/2), on both sides of the series/fraction switch.
    for (double x : {0.5, 2.0, 3.9, 4.1, 10.0, 50.0})
        EXPECT_NEAR(chiSquareSurvival(x, 2) / std::exp(-x / 2), 1.0, 1e-13) << x;
    // The values of a are half of 1, 38 and 702 degrees of freedom. The two functions are the
    // lower and upper parts of one whole, so they must add up to 1, also around x = a + 1.
    for (double a : {0.5, 19.0, 351.0})
        for (double x : {0.1, a, a + 1, 3 * a}) EXPECT_NEAR(regularizedGammaP(a, x) + regularizedGammaQ(a, x), 1.0, 1e-14);
}

TEST(ProbabilityLaws, WeightedChiSquareSurvival) {
    // Equal weights of 1 make it a plain chi-square on 38 + 702 degrees of freedom.
    for (double x : {650.0, 700.0, 740.0, 800.0, 900.0})
        EXPECT_NEAR(weightedChiSquareSurvival(x, 1, 38, 1, 702), chiSquareSurvival(x, 740), 1e-7) << x;
    // a chi2(2) + b chi2(2) is a sum of exponentials with means 2a and 2b.
    const double a = 3, b = 1;
    for (double x : {0.5, 5.0, 20.0, 60.0}) {
        // With a = 3 and b = 1 the means are 6 and 2, and at x = 0 the formula gives (6 - 2) / 4 =
        // 1. It needs a and b to differ.
        const double exact = (2 * a * std::exp(-x / (2 * a)) - 2 * b * std::exp(-x / (2 * b))) / (2 * a - 2 * b);
        EXPECT_NEAR(weightedChiSquareSurvival(x, a, 2, b, 2), exact, 1e-7) << x;
    }
    EXPECT_EQ(weightedChiSquareSurvival(0, 4.46, 38, 0.79, 702), 1.0);
}

}  // namespace
}  // namespace kesto5
