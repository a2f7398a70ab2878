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
// A simulated p-value stops once this many fair spans reach the observed statistic
// (Besag and Clifford's sequential p-value), and at the latest after kSimulations.
inline constexpr int kSimulations = 10000;
inline constexpr int kSequentialHits = 20;
inline constexpr std::uint64_t kSimulationSeed = 0x6B6573746F35ull;
// Below this many draws the chi-square laws of the counts, the bonus number and the pairs are too far
// from the truth at the tests' levels, so their laws are counted or simulated instead.
inline constexpr int kChiSquareFromDraws = 91;
// The bonus number alone, a ball a draw, needs twice as many: at 91 draws its chi-square
// law rejects fair spans 0.26% to 0.28% of the time at the 0.2% level, at 182 0.22%.
inline constexpr int kBonusChiSquareFromDraws = 182;
// Up to this many draws the bonus number's law is counted over the partitions of n.
inline constexpr int kExactBonusUpTo = 50;
// The smallest p-value a report writes as a number; below it, it writes the bound.
inline constexpr double kSmallestPValue = 1e-300;

// Where a p-value is read from.
enum class PValueLaw { chiSquare, exact, simulated };
const char* lawName(PValueLaw law);  // "chi-square", "exact", "simulated"

// Counts over the counted cells (`cells` per draw, cellsCounted of the bonus choice),
// index 1..39. Below kChiSquareFromDraws draws the p-value is simulated.
struct SinglesTest {
    std::array<int, kNumbers + 1> counts{};
    long squareSum = 0;
    double expected = 0;    // n * k / 39
    double chiSquare = 0;   // Pearson's X^2
    double statistic = 0;   // X^2 * 38 / (39 - k), chi-square on 38 degrees of freedom
    int degreesOfFreedom = kNumbers - 1;
    double pValue = 1;
    PValueLaw law = PValueLaw::chiSquare;
    bool pValueIsBound = false;  // the p-value is below kSmallestPValue, written as it
    int simulations = 0;         // fair spans read, for a simulated law
    bool pending = false;        // a simulated law not yet far enough to give the p-value
};

// The bonus numbers alone (cell 6), index 1..39, whatever the bonus choice. Up to
// kExactBonusUpTo draws the p-value is exact, then simulated, from kBonusChiSquareFromDraws
// on chi-square.
struct BonusNumberTest {
    std::array<int, kNumbers + 1> counts{};
    long squareSum = 0;   // the sum of the squared counts, which orders spans as X^2 does
    double expected = 0;  // n / 39
    double chiSquare = 0;
    int degreesOfFreedom = kNumbers - 1;
    double pValue = 1;
    PValueLaw law = PValueLaw::chiSquare;
    bool pValueIsBound = false;
    int simulations = 0;   // fair spans read, for a simulated law
    bool pending = false;  // a simulated law not yet far enough to give the p-value
};

struct PairCount {
    int first = 0;  // first < second
    int second = 0;
    int count = 0;
    friend bool operator==(const PairCount&, const PairCount&) = default;
};

// The 741 pairs within the counted numbers of each draw; X^2 follows
// weights[0] * chi2(38) + weights[1] * chi2(702) from kChiSquareFromDraws draws on, and a
// simulated law below.
struct PairsTest {
    long squareSum = 0;
    double expected = 0;  // n * k(k-1)/2 / 741
    double chiSquare = 0;
    std::array<double, 2> weights{};
    std::array<int, 2> degreesOfFreedom{kNumbers - 1, kPairCount - kNumbers};
    double pValue = 1;
    PValueLaw law = PValueLaw::chiSquare;
    bool pValueIsBound = false;
    int simulations = 0;
    bool pending = false;
    std::array<PairCount, kMostFrequentPairs> mostFrequent{};  // most often first, ties by the pair
};

// Counted numbers each draw shares with the one before, summed over the span.
struct RepeatsTest {
    int total = 0;
    int pairsOfDraws = 0;  // n - 1
    double expected = 0;   // (n - 1) k^2 / 39
    double pValue = 1;     // two-sided, from the exact law of the sum
    PValueLaw law = PValueLaw::exact;
    bool pValueIsBound = false;
};

// Gaps between successive draws of each number inside the span, pooled over the numbers:
// class i holds gap i + 1, the last class every gap of 21 or more.
struct GapsTest {
    std::array<int, kGapClasses> observed{};
    std::array<double, kGapClasses> expected{};
    double chiSquare = 0;
    std::optional<double> pValue;  // none when no simulation was asked for, or pending
    PValueLaw law = PValueLaw::simulated;
    int simulations = 0;
    bool pending = false;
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
    int testsRun = 0;          // 5, or fewer without the simulated p-values
    bool pending = false;      // a simulated p-value is still being computed
    bool simulationsLeftOut = false;  // no simulation was asked for
    double testLevel = 0;      // the 1% shared among the tests run (Bonferroni)
    std::vector<FairnessTest> notWithinChance;  // p-value below testLevel, in the order above
    std::string verdict;       // one sentence
};

// The statistics of simulated fair spans of one length and bonus choice, in the order
// simulated, for the tests whose law is simulated at that length (the others empty):
// the gaps' X^2, and for the counts, the bonus number and the pairs their square sums.
struct SimulatedLaw {
    int draws = 0;
    int cells = kCellsPerDraw;
    std::uint64_t seed = kSimulationSeed;
    std::vector<double> singles, bonusNumber, pairs, gaps;
    int size() const { return static_cast<int>(gaps.size()); }
};

// The law of `test` for a span of `draws` draws.
PValueLaw lawOf(FairnessTest test, int draws);
// Appends fair spans size() .. size() + count - 1 to `law`. Span i is drawn from its own
// stream of the seed, so a law made in pieces, on any thread, is the same law.
void extendSimulatedLaw(SimulatedLaw& law, int count);

struct SequentialPValue {
    double pValue = 1;
    int simulations = 0;  // fair spans read
};
// Besag and Clifford's sequential p-value: h / l when the h-th of the simulated values
// at or above `observed` is the l-th simulated, otherwise (1 + those at or above) / (1 +
// maxSimulations); none while fewer values than that decide it.
std::optional<SequentialPValue> sequentialPValue(std::span<const double> simulated, double observed,
                                                 int maxSimulations = kSimulations, int hits = kSequentialHits);

// Whether `law` is long enough to give every simulated p-value of `tests`.
bool decidesSimulatedPValues(const FairnessTests& tests, const SimulatedLaw& law);

struct FairnessOptions {
    int maxSimulations = kSimulations;  // 0 leaves the simulated p-values out
    std::uint64_t seed = kSimulationSeed;
    // Fair spans of the span's length and bonus choice simulated earlier; when given,
    // nothing more is simulated, and a p-value they do not decide is left pending.
    const SimulatedLaw* law = nullptr;
    // Off, only the statistics and laws are filled in, for simulations that measure the
    // laws themselves and read the p-values from tables of their own.
    bool pValues = true;
};

// The draws of span 1..5 (the newest 312, 182, 91, 28 or 14) or 6 (every draw).
std::span<const Draw> fairnessSpan(const DrawArchive& archive, Span span);

FairnessTests testFairness(const DrawArchive& archive, Span span, Bonus bonus, const FairnessOptions& options = {});
FairnessTests testFairness(std::span<const Draw> draws, Bonus bonus, const FairnessOptions& options = {});

// The single tests over any run of draws, for the simulations that check their laws. A
// test whose law is simulated at this length is left pending (or, for the gaps,
// simulated as the options say).
SinglesTest testSingles(std::span<const Draw> draws, int cells, bool pValue = true);
BonusNumberTest testBonusNumber(std::span<const Draw> draws, bool pValue = true);
PairsTest testPairs(std::span<const Draw> draws, int cells, bool pValue = true);
RepeatsTest testRepeats(std::span<const Draw> draws, int cells, bool pValue = true);
GapsTest testGaps(std::span<const Draw> draws, int cells, const FairnessOptions& options = {});
// The repeats' two-sided p-value, in logarithms, for `total` shared numbers over
// `pairsOfDraws` neighbours with k counted.
double logRepeatsPValue(int total, int pairsOfDraws, int cells);

// w1 = lambda1 / p and w2 = lambda2 / p for k counted numbers of 39.
std::array<double, 2> pairWeights(int cells);
// 39 (n - g) pi^2 (1 - pi)^(g - 1) for g = 1..20, and its sum over g >= 21; pi = k / 39.
std::array<double, kGapClasses> expectedGaps(int draws, int cells);
// Pearson's X^2 over the classes whose expectation is not 0.
double gapChiSquare(const std::array<int, kGapClasses>& observed, const std::array<double, kGapClasses>& expected);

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
// A p-value as a report writes it: four decimals, three figures below 0.0001 ("2.6e-139"),
// or "below 1e-300" for a bound.
std::string pValueFigure(double p, bool isBound);

// The verdict of a result whose tests are filled in; also sets testsRun, testLevel and
// notWithinChance.
void judgeFairness(FairnessTests& result);

}  // namespace kesto5
