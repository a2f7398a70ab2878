#include "analysis/fairness_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "analysis/probability_laws.h"
#include "archive/selection_state.h"
#include "fair_draws.h"
#include "test_archives.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using test::fairDraws;

// Both values serve directly as k, the cells counted per draw: 6 with the bonus, 5 without. The
// loops use them in formulas such as k / 39.0, so they must stay counts and not become mere flags.
constexpr int kBonusChoices[] = {kBonusIncluded, kBonusExcluded};

// Three draws whose counts can be read off: 1 in all three, 2 in all three counting the
// bonus, 3 in the first two.
const std::vector<Draw> kThreeDraws{makeDraw(1, 2, 3, 4, 5, 6), makeDraw(3, 8, 1, 7, 2, 9),
                                    makeDraw(1, 10, 11, 12, 13, 2)};

TEST(FairnessTests, SinglesAndBonusNumberCountTheirCells) {
    const SinglesTest five = testSingles(kThreeDraws, kBonusExcluded);
    EXPECT_EQ(five.counts[1], 3);
    EXPECT_EQ(five.counts[2], 2);
    EXPECT_EQ(five.counts[6], 0);
    EXPECT_EQ(std::accumulate(five.counts.begin(), five.counts.end(), 0), 15);
    EXPECT_DOUBLE_EQ(five.expected, 15.0 / 39);
    EXPECT_DOUBLE_EQ(five.statistic, five.chiSquare * 38 / 34);
    const SinglesTest six = testSingles(kThreeDraws, kBonusIncluded);
    EXPECT_EQ(six.counts[2], 3);
    EXPECT_EQ(six.counts[6], 1);
    EXPECT_DOUBLE_EQ(six.statistic, six.chiSquare * 38 / 33);
    double x2 = 0;
    for (int n = 1; n <= kNumbers; ++n) x2 += std::pow(six.counts[static_cast<std::size_t>(n)] - 18.0 / 39, 2) / (18.0 / 39);
    EXPECT_NEAR(six.chiSquare, x2, 1e-12);
    // So few draws take their law from fair spans simulated.
    EXPECT_EQ(six.law, PValueLaw::simulated);
    EXPECT_TRUE(six.pending);

    const BonusNumberTest bonus = testBonusNumber(kThreeDraws);
    EXPECT_EQ(bonus.counts[6], 1);
    EXPECT_EQ(bonus.counts[9], 1);
    EXPECT_EQ(bonus.counts[2], 1);
    EXPECT_EQ(bonus.counts[1], 0);
    EXPECT_DOUBLE_EQ(bonus.expected, 3.0 / 39);
}

TEST(FairnessTests, PairsCountWithinTheCountedNumbersAndRankTiesByThePair) {
    const PairsTest five = testPairs(kThreeDraws, kBonusExcluded);
    // Five numbers make 10 pairs a draw, and 39 numbers make 39 * 38 / 2 = 741 possible pairs.
    EXPECT_DOUBLE_EQ(five.expected, 3 * 10.0 / 741);
    // Many pairs occur once, so the last two places are decided by the tie rule alone: the lower
    // pair comes first, which puts {1, 4} and {1, 5} ahead of the rest.
    const PairCount fiveTop[] = {{1, 2, 2}, {1, 3, 2}, {2, 3, 2}, {1, 4, 1}, {1, 5, 1}};
    for (int i = 0; i < kMostFrequentPairs; ++i) EXPECT_EQ(five.mostFrequent[static_cast<std::size_t>(i)], fiveTop[i]) << i;
    const PairsTest six = testPairs(kThreeDraws, kBonusIncluded);
    const PairCount sixTop[] = {{1, 2, 3}, {1, 3, 2}, {2, 3, 2}, {1, 4, 1}, {1, 5, 1}};
    for (int i = 0; i < kMostFrequentPairs; ++i) EXPECT_EQ(six.mostFrequent[static_cast<std::size_t>(i)], sixTop[i]) << i;
    // Bonus included, 45 pairs in three draws: {1, 2} three times, {1, 3} and {2, 3} twice,
    // 38 pairs once, the other 700 never.
    const double e = 3 * 15.0 / 741;
    // Each term is a number of pairs times (count - e)^2 / e; for the 700 pairs never drawn that
    // reduces to e. The classes cover all pairs: 700 + 38 + 2 + 1 = 741.
    const double x2 = 700 * e + 38 * (1 - e) * (1 - e) / e + 2 * (2 - e) * (2 - e) / e + (3 - e) * (3 - e) / e;
    EXPECT_NEAR(six.chiSquare, x2, 1e-9);
}

TEST(FairnessTests, PairWeightsAreTheEigenvaluesOfThePairCovariance) {
    for (int k : kBonusChoices) {
        // The weights have multiplicities 38 and 702, together 740: one dimension is lost because
        // each draw holds a fixed number of pairs. For k = 6 the weighted sum must be 741 - 15 =
        // 726.
        const std::array<double, 2> w = pairWeights(k);
        // X^2 of the 741 pairs has mean 741 (1 - p), p = k(k-1)/(39*38).
        EXPECT_NEAR(38 * w[0] + 702 * w[1], 741 - k * (k - 1) / 2.0, 1e-10) << k;
    }
    // The sum above fixes only one combination of the two weights; these values pin each of them.
    const std::array<double, 2> six = pairWeights(kBonusIncluded);
    EXPECT_NEAR(six[0], 4.4595, 1e-4);
    EXPECT_NEAR(six[1], 0.7928, 1e-4);
}

TEST(FairnessTests, RepeatsCountTheNumbersSharedWithTheDrawBefore) {
    const RepeatsTest five = testRepeats(kThreeDraws, kBonusExcluded);
    EXPECT_EQ(five.total, 3 + 1);  // {1, 2, 3}, then {1}
    EXPECT_EQ(five.pairsOfDraws, 2);
    // Two draws of five share 5 * 5 / 39 numbers on average, and three draws form two neighbouring
    // couples.
    EXPECT_DOUBLE_EQ(five.expected, 2 * 25.0 / 39);
    const RepeatsTest six = testRepeats(kThreeDraws, kBonusIncluded);
    EXPECT_EQ(six.total, 3 + 2);  // {1, 2, 3}, then {1, 2}
    // Exact two-sided p-value: the law of two independent hypergeometric(39, 6, 6).
    const std::vector<double> one = hypergeometricLaw(39, 6, 6);
    // Whatever the earlier draw was, a fair next draw overlaps it by the same law, so the two
    // overlaps are independent and their sum follows the convolution. The total of 5 lies above
    // the mean 2 * 36 / 39, about 1.85, hence the doubled upper tail, which includes 5 itself.
    const std::vector<double> two = convolve(one, one);
    EXPECT_NEAR(six.pValue, 2 * upperTail(two, 5), 1e-15);
    // A single draw has no predecessor to share numbers with, so there is no evidence either way
    // and the p-value is 1.
    EXPECT_EQ(testRepeats(std::vector<Draw>{kThreeDraws[0]}, kBonusIncluded).pValue, 1.0);
}

TEST(FairnessTests, GapsArePooledAndTheirExpectationSumsToTheGapsOfFairDraws) {
    const GapsTest five = testGaps(kThreeDraws, kBonusExcluded, {0, 1});
    // Index 0 holds gaps of one draw. The total of 4 also shows that the stretch before a number's
    // first appearance or after its last is not counted as a gap.
    EXPECT_EQ(five.observed[0], 4);  // 1 twice, 2 and 3 once
    EXPECT_EQ(std::accumulate(five.observed.begin(), five.observed.end(), 0), 4);
    // Zero simulations and no ready-made law leave the p-value empty, while the observed counts
    // are still filled.
    EXPECT_FALSE(five.pValue);
    EXPECT_EQ(testGaps(kThreeDraws, kBonusIncluded, {0, 1}).observed[0], 5);

    // Number 1 at draws 0, 20 and 45 of 60: one gap of 20, one of 25 (pooled in 21+).
    std::vector<Draw> draws(60);
    for (int i : {0, 20, 45}) draws[static_cast<std::size_t>(i)] = makeDraw(1, 0, 0, 0, 0, 0);
    const GapsTest pooled = testGaps(draws, kBonusIncluded, {0, 1});
    // A gap of g draws goes to index g - 1, up to index 20, which takes 21 and longer; so 20 lands
    // in 19 and 25 in 20.
    EXPECT_EQ(pooled.observed[19], 1);
    EXPECT_EQ(pooled.observed[20], 1);

    // Each number's expected gaps: its draws less one when it is drawn at all.
    for (int n : {14, 60, 312, 529}) {
        for (int k : kBonusChoices) {
            const std::array<double, kGapClasses> e = expectedGaps(n, k);
            const double pi = k / 39.0;
            // The expected appearances are n * pi, and the chance of appearing at all is 1 - (1 -
            // pi)^n; their difference, times 39 numbers, is the expected total of gaps.
            const double gaps = 39 * (n * pi - (1 - std::pow(1 - pi, n)));
            EXPECT_NEAR(std::accumulate(e.begin(), e.end(), 0.0), gaps, 1e-9 * gaps) << n << " " << k;
            // A gap of one needs the number in two neighbouring draws, and there are n - 1 such
            // places: for n = 14 and k = 6 this gives 39 * 13 * (6/39)^2 = 12.
            EXPECT_NEAR(e[0], 39 * (n - 1) * pi * pi, 1e-9);
        }
    }
    EXPECT_EQ(expectedGaps(14, kBonusIncluded)[20], 0.0);  // no gap of 21 fits in 14 draws
}

// One simulated law serves every span of its length, however it was made: in pieces or
// at once, read from it a span's p-value is the one its own simulation gives.
TEST(FairnessTests, TheSequentialPValueReadFromTheSimulatedLawIsTheTestsOwn) {
    SplitMix64 generator(161);
    for (int k : kBonusChoices) {
        SimulatedLaw whole{91, k, 9, {}, {}, {}, {}}, pieces = whole;
        extendSimulatedLaw(whole, 500);
        extendSimulatedLaw(pieces, 120);
        extendSimulatedLaw(pieces, 380);
        EXPECT_EQ(whole.gaps, pieces.gaps);
        EXPECT_EQ(whole.bonusNumber.size(), 500u);  // simulated from 51 draws up to 181
        EXPECT_TRUE(whole.pairs.empty());           // chi-square from 91
        for (int span = 0; span < 3; ++span) {
            const std::vector<Draw> draws = fairDraws(generator, 91);
            const GapsTest t = testGaps(draws, k, {500, 9});
            ASSERT_TRUE(t.pValue);
            const std::optional<SequentialPValue> read = sequentialPValue(whole.gaps, t.chiSquare, 500);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->pValue, *t.pValue) << "k " << k;
            EXPECT_EQ(read->simulations, t.simulations);
            const GapsTest kept = testGaps(draws, k, {500, 9, &pieces});
            EXPECT_EQ(kept.pValue, t.pValue);
            EXPECT_EQ(kept.simulations, t.simulations);
        }
    }
    // Counted by eye: with two hits wanted, {1, 5, 3, 3} reaches 3 twice at the third value;
    // nothing reaches 6, so all four are read and the p-value is (0 + 1) / (4 + 1); with
    // five to read and four there, nothing is decided yet.
    const std::vector<double> four{1.0, 5.0, 3.0, 3.0};
    const std::optional<SequentialPValue> stopped = sequentialPValue(four, 3.0, 4, 2);
    ASSERT_TRUE(stopped);
    EXPECT_DOUBLE_EQ(stopped->pValue, 2.0 / 3.0);
    EXPECT_EQ(stopped->simulations, 3);
    EXPECT_DOUBLE_EQ(sequentialPValue(four, 6.0, 4, 2)->pValue, 1.0 / 5.0);
    EXPECT_FALSE(sequentialPValue(four, 6.0, 5, 2));
    EXPECT_DOUBLE_EQ(sequentialPValue(four, 0.5, 5, 2)->pValue, 1.0);
}

// The sequential p-value stops early where the p-value is large, and runs the full count
// where it is small; it then is the full simulation's, and where it stops it stays within
// the spread of h hits of it.
TEST(FairnessTests, TheSequentialPValueAgreesWithTheFullSimulation) {
    SplitMix64 generator(17);
    SimulatedLaw law{182, kBonusIncluded, kSimulationSeed, {}, {}, {}, {}};
    extendSimulatedLaw(law, kSimulations);
    int stoppedEarly = 0, ranFull = 0;
    for (int span = 0; span < 40; ++span) {
        // In every fourth span each second draw repeats the one before: gaps of one abound.
        std::vector<Draw> draws = fairDraws(generator, 182);
        if (span % 4 == 3)
            for (std::size_t i = 1; i < draws.size(); i += 2) draws[i] = draws[i - 1];
        const double x2 = testGaps(draws, kBonusIncluded, {0, 1}).chiSquare;
        const double full = (1.0 + static_cast<double>(std::count_if(law.gaps.begin(), law.gaps.end(),
                                                                      [&](double v) { return v >= x2; }))) /
                            (kSimulations + 1.0);
        const SequentialPValue s = *sequentialPValue(law.gaps, x2);
        if (s.simulations < kSimulations) {
            ++stoppedEarly;
            EXPECT_NEAR(s.pValue, full, 4 * full / std::sqrt(kSequentialHits)) << span;
            EXPECT_GE(s.pValue, kSequentialHits / static_cast<double>(kSimulations));
        } else {
            ++ranFull;
            EXPECT_EQ(s.pValue, full) << span;
        }
    }
    EXPECT_GT(stoppedEarly, 0);
    EXPECT_GT(ranFull, 0);
}

// The band of one number's count: at most 2.5% of the binomial law outside either end,
// and no narrower band keeps that; one draw's count is 0 or 1, never outside.
TEST(FairnessTests, TheCountBandHoldsNinetyFivePercentOfTheBinomialLaw) {
    for (int k : kBonusChoices)
        for (int n : {1, 14, 91, 312, 529}) {
            SCOPED_TRACE(testing::Message() << "k " << k << " n " << n);
            const double p = k / 39.0;
            // Working with logarithms of the gamma function keeps the factorials of 529 from
            // overflowing a double.
            const auto pmf = [&](int x) {
                return std::exp(std::lgamma(n + 1.0) - std::lgamma(x + 1.0) - std::lgamma(n - x + 1.0) + x * std::log(p) +
                                (n - x) * std::log1p(-p));
            };
            // Both tails leave out x itself, so they measure what falls outside a band ending at
            // x. Moving either end one step inward must push its tail over 2.5%, which proves the
            // band is the narrowest.
            const auto below = [&](int x) { double s = 0; for (int i = 0; i < x; ++i) s += pmf(i); return s; };
            const auto above = [&](int x) { double s = 0; for (int i = x + 1; i <= n; ++i) s += pmf(i); return s; };
            const CountBand band = fairCountBand(n, k);
            EXPECT_LE(below(band.low), 0.025 + 1e-12);
            EXPECT_GT(below(band.low + 1), 0.025);
            EXPECT_LE(above(band.high), 0.025 + 1e-12);
            EXPECT_GT(above(band.high - 1), 0.025);
        }
    EXPECT_EQ(fairCountBand(1, kBonusIncluded), (CountBand{0, 1}));
    // With no draws the only possible count is 0.
    EXPECT_EQ(fairCountBand(0, kBonusIncluded), (CountBand{0, 0}));
}

TEST(FairnessTests, TheGapSimulationIsRepeatableAndItsMeanIsTheExpectation) {
    SplitMix64 generator(160);
    const std::vector<Draw> draws = fairDraws(generator, 312);
    const GapsTest a = testGaps(draws, kBonusIncluded, {2000, 7});
    const GapsTest b = testGaps(draws, kBonusIncluded, {2000, 7});
    ASSERT_TRUE(a.pValue);
    EXPECT_EQ(a.pValue, b.pValue);
    EXPECT_GE(a.simulations, kSequentialHits);
    EXPECT_LE(a.simulations, 2000);
    EXPECT_GT(*a.pValue, 0.0);

    // Fair spans' pooled gap counts average to the expectation, class by class.
    for (int k : kBonusChoices) {
        std::array<double, kGapClasses> mean{};
        constexpr int kSpans = 400;
        for (int s = 0; s < kSpans; ++s) {
            const GapsTest t = testGaps(fairDraws(generator, 312), k, {0, 1});
            for (std::size_t c = 0; c < kGapClasses; ++c) mean[c] += t.observed[c] / static_cast<double>(kSpans);
        }
        const std::array<double, kGapClasses> e = expectedGaps(312, k);
        for (std::size_t c = 0; c < kGapClasses; ++c)
            EXPECT_NEAR(mean[c], e[c], 4 * std::sqrt(e[c] / kSpans) + 0.05) << "k " << k << " class " << c + 1;
    }
}

TEST(FairnessTests, TheSpanIsTheNewestDrawsOrEveryDraw) {
    const DrawArchive a = test::HistoryBuilder(test::kFixtureDraws).build();
    EXPECT_EQ(fairnessSpan(a, spanOfNumber(1)).size(), 312u);
    EXPECT_EQ(fairnessSpan(a, spanOfNumber(5)).size(), 14u);
    EXPECT_EQ(fairnessSpan(a, spanOfNumber(6)).size(), static_cast<std::size_t>(test::kFixtureDraws));
    // Spans run from oldest to newest. Position 312 is the newest draw, so the newest 14 begin at
    // 312 - 14 + 1 = 299.
    EXPECT_EQ(fairnessSpan(a, spanOfNumber(5)).front(), a.recentDraw(299));
    EXPECT_EQ(fairnessSpan(a, spanOfNumber(1)).back(), a.recentDraw(312));

    const FairnessTests r = testFairness(a, Span::past182, Bonus::excluded, {0, 1});
    EXPECT_EQ(r.span, Span::past182);
    EXPECT_EQ(r.bonus, Bonus::excluded);
    EXPECT_EQ(r.draws, 182);
    // Without simulations the gaps test has no p-value and is not counted, leaving four of the
    // five.
    EXPECT_EQ(r.testsRun, 4);
}

TEST(FairnessTests, TheVerdictSharesOnePercentAmongTheTestsRun) {
    FairnessTests r;
    r.singles.pValue = 0.5;
    // This value would fail at a plain 1%, but passes at the corrected level of 0.01 / 5 = 0.002.
    r.bonusNumber.pValue = 0.003;
    r.pairs.pValue = 0.2;
    r.repeats.pValue = 0.9;
    r.gaps.pValue = 0.01;
    judgeFairness(r);
    EXPECT_EQ(r.testsRun, 5);
    EXPECT_DOUBLE_EQ(r.testLevel, 0.002);
    EXPECT_TRUE(r.notWithinChance.empty());
    EXPECT_EQ(r.verdict,
              "All five tests are within chance at the 1% level after a Bonferroni correction (every p-value above "
              "0.0020): nothing here tells these draws from fair random draws.");

    r.singles.pValue = 0.0019;
    judgeFairness(r);
    // The same result is judged again and again here, so judgeFairness must rebuild its list and
    // verdict on each call instead of adding to them.
    EXPECT_EQ(r.notWithinChance, std::vector<FairnessTest>{FairnessTest::singles});
    EXPECT_EQ(r.verdict,
              "The singles test is not within chance at the 1% level after a Bonferroni correction (p-value 0.0019, "
              "below 0.0020): some numbers came up more often or less often than fair draws would allow.");

    r.repeats.pValue = 1e-9;
    // The total and its expectation choose the wording: 10 against 20 reads as fewer shared
    // numbers.
    r.repeats.total = 10;
    r.repeats.expected = 20;
    judgeFairness(r);
    EXPECT_EQ(r.notWithinChance, (std::vector<FairnessTest>{FairnessTest::singles, FairnessTest::repeats}));
    EXPECT_EQ(r.verdict,
              "The singles and repeats tests are not within chance at the 1% level after a Bonferroni correction "
              "(p-values 0.0019 and below 0.0001, below 0.0020): some numbers came up more often or less often than "
              "fair draws would allow and draws shared fewer numbers with the draw before than fair draws would allow.");

    // Without the gaps' simulation four tests share the 1%.
    r.gaps.pValue.reset();
    // Chosen between the two levels: 0.0024 would pass at 0.01 / 5 = 0.002 but fails at 0.01 / 4 =
    // 0.0025, so the result depends on how many tests really ran.
    r.singles.pValue = 0.0024;
    r.repeats.pValue = 0.4;
    judgeFairness(r);
    EXPECT_EQ(r.testsRun, 4);
    EXPECT_DOUBLE_EQ(r.testLevel, 0.0025);
    EXPECT_EQ(r.notWithinChance, std::vector<FairnessTest>{FairnessTest::singles});
    r.singles.pValue = 0.5;
    judgeFairness(r);
    EXPECT_EQ(r.verdict.substr(0, 53), "All four tests run are within chance at the 1% level ");
}

// The laws, checked as a statistician checks them: on fair draws the p-values are uniform.
TEST(FairnessTests, OnFairDrawsThePValuesAreUniformAndTheStatisticsHaveTheirMeans) {
    constexpr int kArchives = 2000;
    // For 2000 p-values the limit is 1.9495 / sqrt(2000), about 0.044.
    const double limit = test::uniformDistanceAtOnePerMille(kArchives);
    for (int k : kBonusChoices) {
        SCOPED_TRACE(testing::Message() << "bonus count " << k);
        SplitMix64 generator(20020000 + static_cast<std::uint64_t>(k));
        // A span of 312 draws has 311 neighbouring couples, so the law of the total is the single
        // overlap law convolved 311 times.
        const std::vector<double> overlapLaw = convolutionPower(hypergeometricLaw(39, k, k), 311);
        std::vector<double> singles, pairs, repeats;
        double sumT = 0, sumPairs = 0;
        int repeatsAtOnePercent = 0, repeatsAtFivePercent = 0;
        for (int i = 0; i < kArchives; ++i) {
            const std::vector<Draw> draws = fairDraws(generator, 312);
            const SinglesTest s = testSingles(draws, k);
            const PairsTest p = testPairs(draws, k);
            const RepeatsTest r = testRepeats(draws, k);
            singles.push_back(s.pValue);
            pairs.push_back(p.pValue);
            sumT += s.statistic;
            sumPairs += p.chiSquare;
            // A discrete law's p-value is not uniform; spread over its atom it is, exactly
            // when the law is right.
            const auto total = static_cast<std::size_t>(r.total);
            // The chance of exceeding the total, plus a random share of the chance of hitting it
            // exactly. Without the random share the p-values would sit on a few steps and fail the
            // uniformity check.
            repeats.push_back(upperTail(overlapLaw, r.total + 1) + generator.unit() * overlapLaw[total]);
            repeatsAtOnePercent += r.pValue <= 0.01 ? 1 : 0;
            repeatsAtFivePercent += r.pValue <= 0.05 ? 1 : 0;
        }
        EXPECT_LT(test::uniformDistance(singles), limit);
        EXPECT_LT(test::uniformDistance(pairs), limit);
        EXPECT_LT(test::uniformDistance(repeats), limit);
        // The two-sided p-value as reported errs on the side of caution.
        EXPECT_LE(repeatsAtOnePercent, 0.01 * kArchives + 3 * std::sqrt(0.01 * kArchives));
        // The bound is one-sided with three standard deviations of slack: 100 + 30 = 130
        // rejections of 2000 at 5%. Fewer are welcome, since doubling a discrete tail makes the
        // p-value too large rather than too small.
        EXPECT_LE(repeatsAtFivePercent, 0.05 * kArchives + 3 * std::sqrt(0.05 * kArchives));
        const std::array<double, 2> w = pairWeights(k);
        EXPECT_NEAR(sumT / kArchives, 38, 0.02 * 38);
        EXPECT_NEAR(sumPairs / kArchives, 38 * w[0] + 702 * w[1], 0.02 * (38 * w[0] + 702 * w[1]));
    }
}

TEST(FairnessTests, OnFairDrawsTheGapsPValueIsUniform) {
    // Fewer spans and simulations than the real test, to keep the check quick.
    constexpr int kArchives = 300;
    SplitMix64 generator(5);
    for (int k : kBonusChoices) {
        std::vector<double> p;
        for (int i = 0; i < kArchives; ++i)
            p.push_back(*testGaps(fairDraws(generator, 312), k, {200, static_cast<std::uint64_t>(i)}).pValue);
        // With 200 simulations the p-values are multiples of 1/201, a step of about 0.005 that is
        // small beside the limit of about 0.113 for 300 spans.
        EXPECT_LT(test::uniformDistance(p), test::uniformDistanceAtOnePerMille(kArchives)) << k;
    }
}

TEST(FairnessTests, TheSinglesTestFindsANumberDrawnTwiceAsOften) {
    // Archives as long as the built-in one. Over 312 draws the test's power against one
    // doubled number is only about 88% (bonus excluded) and 95% (included), as the
    // noncentral chi-square of T says; 529 draws give about 99%.
    constexpr int kTrials = 1000;
    constexpr int kDraws = 529;
    for (int k : kBonusChoices) {
        // The favoured number rotates through 1 to 39, and k is passed to both the draws and the
        // test so that the doubling holds over exactly the cells counted. For k = 6 it is expected
        // 529 * 6 / 20 = 158.7 times, any other number 79.35 times.
        SplitMix64 generator(2 * 1000 + static_cast<std::uint64_t>(k));
        int rejected = 0;
        for (int i = 0; i < kTrials; ++i)
            rejected += testSingles(test::biasedDraws(generator, kDraws, 1 + i % kNumbers, k), k).pValue < 0.01 ? 1 : 0;
        // The bar of 950 rejections sits well under the expected 99%, so chance alone should not
        // miss it, while a real loss of power would.
        EXPECT_GE(rejected, 0.95 * kTrials) << k;
    }
}

}  // namespace
}  // namespace kesto5
