#pragma once

// Whether the draws of a span look like fair random draws: five standard tests of k-of-39
// draws, with their laws computed exactly or simulated from a fixed seed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

inline constexpr int kPairCount = kNumbers * (kNumbers - 1) / 2;  // 741 pairs of numbers
inline constexpr int kGapClasses = 21;                             // gaps 1..20, then 21 or more
inline constexpr int kMostFrequentPairs = 5;
inline constexpr int kFairnessTestCount = 5;
inline constexpr double kFairnessLevel = 0.01;  // for all the tests together
inline constexpr int kGapSimulations = 10000;
inline constexpr std::uint64_t kGapSimulationSeed = 0x6B6573746F35ull;

// Counts over the counted cells (`cells` per draw, cellsCounted of the bonus choice),
// index 1..39.
struct SinglesTest {
    std::array<int, kNumbers + 1> counts{};
    double expected = 0;    // n * k / 39
    double chiSquare = 0;   // Pearson's X^2
    double statistic = 0;   // X^2 * 38 / (39 - k), chi-square on 38 degrees of freedom
    int degreesOfFreedom = kNumbers - 1;
    double pValue = 1;
};

// The bonus numbers alone (cell 6), index 1..39, whatever the bonus choice.
struct BonusNumberTest {
    std::array<int, kNumbers + 1> counts{};
    double expected = 0;  // n / 39
    double chiSquare = 0;
    int degreesOfFreedom = kNumbers - 1;
    double pValue = 1;
};

struct PairCount {
    int first = 0;  // first < second
    int second = 0;
    int count = 0;
    friend bool operator==(const PairCount&, const PairCount&) = default;
};

// The 741 pairs within the counted numbers of each draw; X^2 follows
// weights[0] * chi2(38) + weights[1] * chi2(702).
struct PairsTest {
    double expected = 0;  // n * k(k-1)/2 / 741
    double chiSquare = 0;
    std::array<double, 2> weights{};
    std::array<int, 2> degreesOfFreedom{kNumbers - 1, kPairCount - kNumbers};
    double pValue = 1;
    std::array<PairCount, kMostFrequentPairs> mostFrequent{};  // most often first, ties by the pair
};

// Counted numbers each draw shares with the one before, summed over the span.
struct RepeatsTest {
    int total = 0;
    int pairsOfDraws = 0;  // n - 1
    double expected = 0;   // (n - 1) k^2 / 39
    double pValue = 1;     // two-sided, from the exact law of the sum
};

// Gaps between successive draws of each number inside the span, pooled over the numbers:
// class i holds gap i + 1, the last class every gap of 21 or more.
struct GapsTest {
    std::array<int, kGapClasses> observed{};
    std::array<double, kGapClasses> expected{};
    double chiSquare = 0;
    std::optional<double> pValue;  // none when no simulation was asked for
    int simulations = 0;
};

enum class FairnessTest { singles, bonusNumber, pairs, repeats, gaps };

struct FairnessTests {
    Span span = Span::past312;
    Bonus bonus = Bonus::included;
    int draws = 0;      // n
    SinglesTest singles;
    BonusNumberTest bonusNumber;
    PairsTest pairs;
    RepeatsTest repeats;
    GapsTest gaps;
    int testsRun = 0;          // 5, or 4 without the gaps' p-value
    double testLevel = 0;      // the 1% shared among the tests run (Bonferroni)
    std::vector<FairnessTest> notWithinChance;  // p-value below testLevel, in the order above
    std::string verdict;       // one sentence
};

struct FairnessOptions {
    int gapSimulations = kGapSimulations;  // 0 leaves the gaps without a p-value
    std::uint64_t seed = kGapSimulationSeed;
    // The gaps' law as simulatedGapChiSquares gave it for a span of this length and these
    // numbers counted, kept from an earlier call; when given, nothing is simulated.
    std::span<const double> gapLaw{};
};

// The draws of span 1..5 (the newest 312, 182, 91, 28 or 14) or 6 (every draw).
std::span<const Draw> fairnessSpan(const DrawArchive& archive, Span span);

FairnessTests testFairness(const DrawArchive& archive, Span span, Bonus bonus, const FairnessOptions& options = {});

// The single tests over any run of draws, for the simulations that check their laws.
SinglesTest testSingles(std::span<const Draw> draws, int cells);
BonusNumberTest testBonusNumber(std::span<const Draw> draws);
PairsTest testPairs(std::span<const Draw> draws, int cells);
RepeatsTest testRepeats(std::span<const Draw> draws, int cells);
GapsTest testGaps(std::span<const Draw> draws, int cells, const FairnessOptions& options = {});

// w1 = lambda1 / p and w2 = lambda2 / p for k counted numbers of 39.
std::array<double, 2> pairWeights(int cells);
// 39 (n - g) pi^2 (1 - pi)^(g - 1) for g = 1..20, and its sum over g >= 21; pi = k / 39.
std::array<double, kGapClasses> expectedGaps(int draws, int cells);
// Pearson's X^2 over the classes whose expectation is not 0.
double gapChiSquare(const std::array<int, kGapClasses>& observed, const std::array<double, kGapClasses>& expected);
// The gaps' X^2 of `options.gapSimulations` fair spans of `draws` draws, in the order
// simulated: the law the gap test's p-value is read from. It depends on nothing but the
// span's length, the numbers counted and the seed, so one law serves every span of that
// length.
std::vector<double> simulatedGapChiSquares(int draws, int cells, const FairnessOptions& options = {});
// (1 + the simulated values at or above chiSquare) / (1 + the simulations).
double gapPValue(std::span<const double> simulated, double chiSquare);

// The counts of one number that fair draws keep to 95% of the time: each draw counts it
// with chance k / 39, so its count over n draws is binomial, and at most 2.5% of its law
// lies below `low` and at most 2.5% above `high`.
struct CountBand {
    int low = 0;
    int high = 0;
    friend bool operator==(const CountBand&, const CountBand&) = default;
};
inline constexpr double kCountBandTail = 0.025;
CountBand fairCountBand(int draws, int cells);

// A p-value as the verdict writes it: four decimals, or "below 0.0001".
std::string pValueText(double p);

// The verdict of a result whose tests are filled in; also sets testsRun, testLevel and
// notWithinChance.
void judgeFairness(FairnessTests& result);

}  // namespace kesto5
