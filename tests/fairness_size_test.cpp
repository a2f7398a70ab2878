// The size of each fairness test at every span length, measured on fair draws as the
// tests promise it: at the 0.002 level each rejects 0.2% of fair spans (at most that,
// where its law is discrete), and the verdict falls on at most 1.1% of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "analysis/fairness_tests.h"
#include "analysis/probability_laws.h"
#include "fair_draws.h"

namespace kesto5 {
namespace {

// 200,000 spans a length give a standard error of 0.0001 at 0.002; under the sanitizers
// a tenth, with the bounds widened to the same four standard errors.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSpans = 20000;
#else
constexpr int kSpans = 200000;
#endif
constexpr double kLevel = 0.002;

// The statistic at which a continuous law's p-value falls below the level.
template <typename P>
double criticalValue(P pValue, double low, double high) {
    while (pValue(high) >= kLevel) high *= 2;
    for (int i = 0; i < 100; ++i) {
        const double mid = (low + high) / 2;
        (pValue(mid) >= kLevel ? low : high) = mid;
    }
    return high;
}

// For a simulated law, the chance over the program's seeds that a span's statistic is
// rejected: fewer than 20 of 10,000 fair spans reach it, each with the chance q that a
// large reference simulation gives. Averaged over fair spans this is the method's size;
// the program's one fixed seed gives one draw of it.
struct SimulatedSize {
    std::vector<double> reference;  // sorted
    std::map<double, double> rejection;
    double rejectionOf(double t) {
        const auto found = rejection.find(t);
        if (found != rejection.end()) return found->second;
        const double q = static_cast<double>(reference.end() - std::lower_bound(reference.begin(), reference.end(), t)) /
                         static_cast<double>(reference.size());
        // P(Binomial(10000, q) <= 19), summed in logarithms.
        double sum = 0;
        for (int g = 0; g < kSequentialHits; ++g) {
            if (q == 0) { sum = 1; break; }
            if (q == 1) break;
            sum += std::exp(logChoose(kSimulations, g) + g * std::log(q) + (kSimulations - g) * std::log1p(-q));
        }
        return rejection.emplace(t, std::min(sum, 1.0)).first->second;
    }
};

struct Rates {
    double rejected[kFairnessTestCount]{};
    double verdict = 0;
    double fixedSeed[kFairnessTestCount]{};  // with the program's own law, for the record
};

class FairnessSize : public testing::TestWithParam<int> {};

TEST_P(FairnessSize, EachTestRejectsFairSpansAtItsLevelAndTheVerdictAtOnePercent) {
    const int n = GetParam();
    for (const Bonus bonus : {Bonus::included, Bonus::excluded}) {
        const int k = cellsCounted(bonus);
        SCOPED_TRACE(testing::Message() << n << " draws, " << k << " counted");
        const std::array<double, 2> w = pairWeights(k);
        const double singlesCritical = criticalValue([](double x) { return chiSquareSurvival(x, 38); }, 0, 100);
        const double bonusCritical = criticalValue([](double x) { return chiSquareSurvival(x, 38); }, 0, 100);
        const double pairsCritical =
            criticalValue([&](double x) { return weightedChiSquareSurvival(x, w[0], 38, w[1], 702); }, 0, 1000);
        std::map<long, double> bonusExact;
        std::map<int, double> repeats;

        // The program's law, and a reference law from another seed for the method's size.
        SimulatedLaw own{n, k, kSimulationSeed, {}, {}, {}, {}}, reference{n, k, 0x5EED0026ull, {}, {}, {}, {}};
        extendSimulatedLaw(own, kSimulations);
        extendSimulatedLaw(reference, kSpans);
        const auto sizeOf = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return SimulatedSize{std::move(values), {}};
        };
        SimulatedSize singles = sizeOf(reference.singles), gaps = sizeOf(reference.gaps), pairs = sizeOf(reference.pairs),
                      bonusSim = sizeOf(reference.bonusNumber);

        SplitMix64 generator(20260000 + static_cast<std::uint64_t>(n * 10 + k));
        Rates r;
        for (int span = 0; span < kSpans; ++span) {
            const std::vector<Draw> draws = test::fairDraws(generator, n);
            const FairnessTests t = testFairness(draws, bonus, {.maxSimulations = 0, .pValues = false});
            double rejectedHere[kFairnessTestCount]{};
            rejectedHere[0] = t.singles.law == PValueLaw::simulated ? singles.rejectionOf(static_cast<double>(t.singles.squareSum))
                                                                    : t.singles.statistic > singlesCritical;
            switch (t.bonusNumber.law) {
                case PValueLaw::exact: {
                    auto [it, fresh] = bonusExact.try_emplace(t.bonusNumber.squareSum, 0.0);
                    if (fresh) it->second = multinomialSquareSumTail(n, kNumbers, t.bonusNumber.squareSum);
                    rejectedHere[1] = it->second < kLevel;
                    break;
                }
                case PValueLaw::chiSquare: rejectedHere[1] = t.bonusNumber.chiSquare > bonusCritical; break;
                case PValueLaw::simulated: rejectedHere[1] = bonusSim.rejectionOf(static_cast<double>(t.bonusNumber.squareSum)); break;
            }
            rejectedHere[2] = t.pairs.law == PValueLaw::simulated ? pairs.rejectionOf(static_cast<double>(t.pairs.squareSum))
                                                                  : t.pairs.chiSquare > pairsCritical;
            auto [rep, fresh] = repeats.try_emplace(t.repeats.total, 0.0);
            if (fresh) rep->second = std::exp(logRepeatsPValue(t.repeats.total, t.repeats.pairsOfDraws, k));
            rejectedHere[3] = rep->second < kLevel;
            rejectedHere[4] = gaps.rejectionOf(t.gaps.chiSquare);
            double any = 0;
            for (int i = 0; i < kFairnessTestCount; ++i) {
                r.rejected[i] += rejectedHere[i] / kSpans;
                any += rejectedHere[i];
            }
            r.verdict += std::min(any, 1.0) / kSpans;  // at most; the tests' overlaps only lower it

            // The program's own fixed-seed laws, as a user meets them.
            const auto ownRejects = [](const std::vector<double>& law, double t) {
                return sequentialPValue(law, t)->pValue < kLevel;
            };
            r.fixedSeed[4] += ownRejects(own.gaps, t.gaps.chiSquare) / static_cast<double>(kSpans);
            if (t.singles.law == PValueLaw::simulated)
                r.fixedSeed[0] += ownRejects(own.singles, static_cast<double>(t.singles.squareSum)) / static_cast<double>(kSpans);
            if (t.pairs.law == PValueLaw::simulated)
                r.fixedSeed[2] += ownRejects(own.pairs, static_cast<double>(t.pairs.squareSum)) / static_cast<double>(kSpans);
        }

        const double error = std::sqrt(kLevel * (1 - kLevel) / kSpans);
        const char* names[] = {"singles", "bonus number", "pairs", "repeats", "gaps"};
        for (int i = 0; i < kFairnessTestCount; ++i) {
            std::printf("size n=%d k=%d %-12s %.5f  fixed seed %.5f\n", n, k, names[i], r.rejected[i], r.fixedSeed[i]);
            // Discrete laws cannot reach the level exactly and may fall short of it: the
            // repeats always, the bonus number where it is counted, and the simulated laws of
            // the counts and the pairs of short spans, whose square sums take few values.
            const bool discrete = i == 3 || (i == 1 && lawOf(FairnessTest::bonusNumber, n) == PValueLaw::exact) ||
                                  ((i == 0 || i == 2) && n < kChiSquareFromDraws);
            EXPECT_LE(r.rejected[i], kLevel + 4 * error) << names[i];
            if (!discrete) {
                EXPECT_GE(r.rejected[i], kLevel - 4 * error) << names[i];
            }
        }
        std::printf("size n=%d k=%d verdict at most %.5f\n", n, k, r.verdict);
        EXPECT_LE(r.verdict, 0.011);
    }
}

INSTANTIATE_TEST_SUITE_P(SpanLengths, FairnessSize, testing::Values(14, 28, 91, 182, 312, 529));

}  // namespace
}  // namespace kesto5
