/*
 * Tests whether a run of draws looks like fair random drawing, through five statistics: single
 * numbers, bonus numbers, pairs, repeats from one draw to the next, and gaps between a number's
 * returns. testFairness computes the statistics first, with p-values where a closed law serves.
 * Where lawOf says simulated, the p-value is read from a SimulatedLaw, a growing list of the same
 * statistics from fair spans. judgeFairness must come last, since it turns p-values and pending
 * flags into the verdict.
 */
#include "analysis/fairness_tests.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "analysis/probability_laws.h"
#include "analysis/regression.h"
#include "analysis/skipping_habits.h"
#include "archive/selection_state.h"
#include "base/split_mix64.h"

namespace kesto5 {

namespace {

constexpr int kLongestGapClass = kGapClasses;  // the class of 21 or more

std::size_t at(int number) { return static_cast<std::size_t>(number); }


// Index of the pair {a, b}, a < b, in 0..740.
int pairIndex(int a, int b) { return (a - 1) * (2 * kNumbers - a) / 2 + (b - a - 1); }

// Pearson's sum with one expected count for every cell. An empty span expects 0 and gives 0 here
// instead of dividing by it.
double pearson(std::span<const int> observed, double expected) {
    if (expected <= 0) return 0;
    double sum = 0;
    for (const int o : observed) sum += (o - expected) * (o - expected);
    return sum / expected;
}

// The counted numbers of a draw as a set, bit n for number n.
std::uint64_t countedSet(const Draw& d, int cells) {
    std::uint64_t set = 0;
    for (int c = 1; c <= cells; ++c)
        if (isNumber(d.cell(c))) set |= std::uint64_t{1} << d.cell(c);
    return set;
}

// Gap 1 goes to index 0, and gaps from the last class up share its index. A gap of 0, from a
// number standing twice in one draw, is dropped.
void addGap(std::array<int, kGapClasses>& observed, int gap) {
    if (gap >= 1) ++observed[static_cast<std::size_t>(std::min(gap, kLongestGapClass) - 1)];
}

// While the total of the counts is fixed, this orders outcomes as Pearson's sum does, but in whole
// numbers, so ties with simulated spans are exact. Counts 3 and 1 give 10, while 2 and 2 give 8.
long squareSum(std::span<const int> counts) {
    long sum = 0;
    for (const int c : counts) sum += static_cast<long>(c) * c;
    return sum;
}

// A p-value from its logarithm: below the smallest a report writes, that bound.
void setPValue(double logP, double& p, bool& isBound) {
    // Written as a negated comparison so that a NaN logarithm also ends up as the bound.
    isBound = !(logP >= std::log(kSmallestPValue));
    p = isBound ? kSmallestPValue : std::min(1.0, std::exp(logP));
}

// One fair span of `draws` draws: each number uniform in 0..38 by Lemire's multiply-and-
// reject from half a generator call, drawn again when already in the draw; the first k
// are the counted numbers, a sixth the bonus when it is asked for. A fair span is drawn
// and scored in a few nanoseconds a draw, which makes ten thousand of them affordable.
void simulateSpan(SimulatedLaw& law, std::uint64_t streamSeed, const std::array<double, kGapClasses>& expected) {
    // 2^32 mod 39 is 22. Redrawing when the low half of the product is under 22 leaves each of the
    // 39 numbers the same count of 32-bit words, so none is favoured.
    constexpr std::uint32_t kRejectBelow = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % kNumbers);
    // A number not yet drawn was last drawn "long ago", so its first gap falls in the
    // last class; those first gaps are taken out again at the end, which keeps the inner
    // loop free of a test.
    constexpr int kLongAgo = -(1 << 30);
    const int draws = law.draws, k = law.cells;
    // Tallies are kept just for the tests whose p-value is simulated at this many draws; lawOf
    // decides it here as it does in the tests, so the two agree on which lists get filled.
    const bool bonus = lawOf(FairnessTest::bonusNumber, draws) == PValueLaw::simulated;
    const bool pairs = lawOf(FairnessTest::pairs, draws) == PValueLaw::simulated;
    const bool singles = lawOf(FairnessTest::singles, draws) == PValueLaw::simulated;
    // The bonus test needs the sixth number even when the ratings count five cells.
    const int drawn = bonus ? kCellsPerDraw : k;
    SplitMix64 generator(streamSeed);
    std::uint64_t bits = 0;
    bool half = false;
    const auto uniformNumber = [&]() -> int {
        for (;;) {
            // One 64-bit output serves two calls, low half first. The flag flips on a rejected
            // word too, so a retry takes the next half.
            if (!half) bits = generator.next();
            half = !half;
            const auto word = static_cast<std::uint32_t>(bits);
            bits >>= 32;
            const std::uint64_t product = std::uint64_t{word} * kNumbers;
            if (static_cast<std::uint32_t>(product) >= kRejectBelow) return static_cast<int>(product >> 32);
        }
    };
    std::array<int, kNumbers> last;
    last.fill(kLongAgo);
    std::array<int, kGapClasses> gaps{};
    std::array<int, kNumbers> bonusCounts{}, counts{};
    std::vector<int> pairCounts(pairs ? kPairCount : 0);
    for (int i = 0; i < draws; ++i) {
        std::uint64_t set = 0;
        std::array<int, kCellsPerDraw> numbers{};
        for (int j = 0; j < drawn; ++j) {
            int n;
            // The set holds the numbers of this draw so far, as bits 0..38; a repeat is drawn
            // again, which makes it drawing without replacement.
            do n = uniformNumber(); while ((set >> n) & 1u);
            set |= std::uint64_t{1} << n;
            numbers[static_cast<std::size_t>(j)] = n;
            if (j == kCellsPerDraw - 1) ++bonusCounts[static_cast<std::size_t>(n)];
            // A sixth number drawn for the bonus test alone must not enter the counts or the gaps.
            if (j >= k) continue;
            ++counts[static_cast<std::size_t>(n)];
            int& previous = last[static_cast<std::size_t>(n)];
            // For a number's first appearance the difference is i + 2^30, which still fits an int
            // and is cut down to the last class.
            ++gaps[static_cast<std::size_t>(std::min(i - previous, kLongestGapClass) - 1)];
            previous = i;
        }
        if (pairs)
            for (int a = 0; a < k; ++a)
                for (int b = a + 1; b < k; ++b) {
                    // Numbers are 0..38 in this function, while pairIndex expects 1..39 with the
                    // smaller first.
                    const int x = numbers[static_cast<std::size_t>(a)] + 1, y = numbers[static_cast<std::size_t>(b)] + 1;
                    ++pairCounts[static_cast<std::size_t>(pairIndex(std::min(x, y), std::max(x, y)))];
                }
    }
    // Each number that appeared at all put exactly one false first gap into the last class, so one
    // is taken off for each.
    for (const int l : last) gaps[kGapClasses - 1] -= l >= 0 ? 1 : 0;
    law.gaps.push_back(gapChiSquare(gaps, expected));
    if (singles) law.singles.push_back(static_cast<double>(squareSum(counts)));
    if (bonus) law.bonusNumber.push_back(static_cast<double>(squareSum(bonusCounts)));
    if (pairs) law.pairs.push_back(static_cast<double>(squareSum(pairCounts)));
}

// The seed of span i's stream: streams 2^32 generator steps apart never meet.
std::uint64_t streamSeed(std::uint64_t seed, int span) {
    // SplitMix64 adds this constant to its state at every step, so the product puts span i where
    // the generator would stand after i * 2^32 steps. The seed depends on i alone, so a law grown
    // in pieces holds the same spans as one made at once.
    return seed + (static_cast<std::uint64_t>(span) << 32) * 0x9E3779B97F4A7C15ull;
}

struct TestWords {
    const char* name;
    const char* meaning;
};

// The name and the clause judgeFairness puts into the verdict for a failed test. The repeats test
// is two-sided, so its clause is picked by the side of the expected total on which the observed
// one lies.
TestWords wordsOf(FairnessTest test, const FairnessTests& r) {
    switch (test) {
        case FairnessTest::singles:
            return {"singles", "some numbers came up more often or less often than fair draws would allow"};
        case FairnessTest::bonusNumber:
            return {"bonus number", "some numbers were the bonus number more often or less often than fair draws would allow"};
        case FairnessTest::pairs:
            return {"pairs", "some pairs of numbers came up together more often or less often than fair draws would allow"};
        case FairnessTest::repeats:
            return {"repeats", r.repeats.total > r.repeats.expected
                                   ? "draws shared more numbers with the draw before than fair draws would allow"
                                   : "draws shared fewer numbers with the draw before than fair draws would allow"};
        case FairnessTest::gaps:
            break;
    }
    return {"gaps", "numbers came back after gaps of lengths that fair draws would seldom give"};
}

// Once simulations are left out nothing is awaited, whatever the tests' own flags say. Repeats has
// an exact law and never waits.
bool pendingOf(FairnessTest test, const FairnessTests& r) {
    if (r.simulationsLeftOut) return false;
    switch (test) {
        case FairnessTest::singles: return r.singles.pending;
        case FairnessTest::bonusNumber: return r.bonusNumber.pending;
        case FairnessTest::pairs: return r.pairs.pending;
        case FairnessTest::gaps: return r.gaps.pending;
        case FairnessTest::repeats: break;
    }
    return false;
}

// None while pending or left out.
std::optional<double> pValueOf(FairnessTest test, const FairnessTests& r) {
    if (pendingOf(test, r)) return std::nullopt;
    // The p-values of these tests are plain numbers with a default that would pass for a result,
    // so they are held back here. The gaps p-value is itself optional and already empty in that
    // case.
    if (r.simulationsLeftOut && test != FairnessTest::gaps && lawOf(test, r.draws) == PValueLaw::simulated) return std::nullopt;
    switch (test) {
        case FairnessTest::singles: return r.singles.pValue;
        case FairnessTest::bonusNumber: return r.bonusNumber.pValue;
        case FairnessTest::pairs: return r.pairs.pValue;
        case FairnessTest::repeats: return r.repeats.pValue;
        case FairnessTest::gaps: break;
    }
    return r.gaps.pValue;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

const char* countWord(int n) {
    static constexpr const char* kWords[] = {"no", "one", "two", "three", "four", "five"};
    return n >= 0 && n <= kFairnessTestCount ? kWords[n] : "the";
}

}  // namespace

// The limit is where rounding to four decimals starts to give 0.0001; 0.00004 would otherwise
// print as 0.0000.
std::string pValueText(double p) { return p < 0.00005 ? "below 0.0001" : formatFixed(p, 4); }

// Keeps two significant digits where four decimals would show zero: 0.0000123 becomes 1.2e-05. A
// bound is named as such, since its stored value is only the floor set by setPValue.
std::string pValueFigure(double p, bool isBound) {
    if (isBound) return "below 1e-300";
    if (p >= 0.00005) return formatFixed(p, 4);
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", p);
    return text;
}

// The latest draws of the history, as many as the span covers. The result is a view and not a
// copy, so it must not outlive the records it points to.
std::span<const Draw> fairnessSpan(const DrawArchive& archive, Span span) {
    const std::span<const Draw> history(archive.history());
    return history.last(static_cast<std::size_t>(skippingSpanLength(archive, span)));
}

// Counts each number over the counted cells and compares with equal shares: 390 draws of 6 cells
// expect 60 for each number. Index 0 of the counts is unused, hence subspan(1). The correction
// factor is 38/33 for six cells and 38/34 for five. When the law is simulated the result is only
// marked pending, and readSimulatedLaw fills it in later.
SinglesTest testSingles(std::span<const Draw> draws, int cells, bool pValue) {
    SinglesTest t;
    for (const Draw& d : draws)
        for (int c = 1; c <= cells; ++c)
            if (isNumber(d.cell(c))) ++t.counts[at(d.cell(c))];
    const double n = static_cast<double>(draws.size());
    t.expected = n * cells / kNumbers;
    t.chiSquare = pearson(std::span(t.counts).subspan(1), t.expected);
    // Drawing without replacement makes the counts of a draw negatively related; this
    // factor restores the chi-square law (Genest, Lockhart and Stephens 2002).
    t.statistic = t.chiSquare * (kNumbers - 1) / (kNumbers - cells);
    t.squareSum = squareSum(std::span(t.counts).subspan(1));
    t.law = lawOf(FairnessTest::singles, static_cast<int>(draws.size()));
    if (!pValue) return t;
    if (t.law == PValueLaw::chiSquare) setPValue(logChiSquareSurvival(t.statistic, t.degreesOfFreedom), t.pValue, t.pValueIsBound);
    else t.pending = true;
    return t;
}

// Each draw has one bonus number, so the counts are multinomial and need no correction factor as
// in testSingles. The number of draws alone picks between the exact tail, the chi-square law and
// simulation.
BonusNumberTest testBonusNumber(std::span<const Draw> draws, bool pValue) {
    BonusNumberTest t;
    for (const Draw& d : draws)
        if (isNumber(d.bonus())) ++t.counts[at(d.bonus())];
    const int n = static_cast<int>(draws.size());
    t.expected = static_cast<double>(n) / kNumbers;
    t.chiSquare = pearson(std::span(t.counts).subspan(1), t.expected);
    t.squareSum = squareSum(std::span(t.counts).subspan(1));
    t.law = lawOf(FairnessTest::bonusNumber, n);
    if (!pValue) return t;
    if (t.law == PValueLaw::exact) t.pValue = multinomialSquareSumTail(n, kNumbers, t.squareSum);
    else if (t.law == PValueLaw::chiSquare) setPValue(logChiSquareSurvival(t.chiSquare, t.degreesOfFreedom), t.pValue, t.pValueIsBound);
    else t.pending = true;
    return t;
}

// The weights of the two chi-square variables whose sum is the large-sample law of the pairs
// statistic. Pairs sharing a number are correlated, so a single chi-square would not fit.
std::array<double, 2> pairWeights(int cells) {
    const double N = kNumbers, k = cells;
    // p, q and r are the chances that two, three and four given numbers are all counted in one
    // draw. They fix the covariance of two pairs that are equal, share one number, or share none.
    const double p = k * (k - 1) / (N * (N - 1));
    const double q = p * (k - 2) / (N - 2);
    const double r = q * (k - 3) / (N - 3);
    // The two eigenvalues of that covariance matrix, apart from the zero one that belongs to the
    // fixed total of pairs. Divided by p, as Pearson's sum divides by the expected count, they are
    // about 3.676 and 0.842 for five cells.
    const double lambda1 = p + (N - 4) * q - (N - 3) * r;
    const double lambda2 = p - 2 * q + r;
    return {lambda1 / p, lambda2 / p};
}

PairsTest testPairs(std::span<const Draw> draws, int cells, bool pValue) {
    PairsTest t;
    std::array<int, kPairCount> counts{};
    for (const Draw& d : draws) {
        std::array<int, kCellsPerDraw> numbers{};
        int size = 0;
        for (int c = 1; c <= cells; ++c)
            if (isNumber(d.cell(c))) numbers[static_cast<std::size_t>(size++)] = d.cell(c);
        for (int i = 0; i < size; ++i)
            for (int j = i + 1; j < size; ++j) {
                const int a = numbers[static_cast<std::size_t>(i)], b = numbers[static_cast<std::size_t>(j)];
                // Cells need not be in ascending order, so the pair is ordered for pairIndex. A
                // number standing twice in a draw makes no pair with itself.
                if (a != b) ++counts[static_cast<std::size_t>(pairIndex(std::min(a, b), std::max(a, b)))];
            }
    }
    // Six cells make 15 pairs a draw and five make 10, spread over 741 possible pairs; 741 draws
    // of six cells expect 15 of each pair.
    t.expected = static_cast<double>(draws.size()) * cells * (cells - 1) / 2 / kPairCount;
    t.chiSquare = pearson(counts, t.expected);
    t.squareSum = squareSum(counts);
    t.weights = pairWeights(cells);
    t.law = lawOf(FairnessTest::pairs, static_cast<int>(draws.size()));
    // Without p-values only this step is skipped; the most frequent pairs below are still listed.
    if (!pValue) {
    } else if (t.law == PValueLaw::chiSquare)
        setPValue(logWeightedChiSquareSurvival(t.chiSquare, t.weights[0], t.degreesOfFreedom[0], t.weights[1],
                                               t.degreesOfFreedom[1]),
                  t.pValue, t.pValueIsBound);
    else t.pending = true;

    // The pairs in index order are the pairs in order (first, then second), so a stable
    // sort by count leaves ties in that order.
    std::vector<PairCount> all;
    all.reserve(kPairCount);
    for (int a = 1; a <= kNumbers; ++a)
        for (int b = a + 1; b <= kNumbers; ++b) all.push_back({a, b, counts[static_cast<std::size_t>(pairIndex(a, b))]});
    std::stable_sort(all.begin(), all.end(), [](const PairCount& x, const PairCount& y) { return x.count > y.count; });
    std::copy_n(all.begin(), kMostFrequentPairs, t.mostFrequent.begin());
    return t;
}

// Adds up the numbers each draw shares with the one before it. Fewer than two draws have no
// neighbours and return the defaults. Six counted cells expect 36/39, about 0.92, shared numbers
// for each two neighbours, and five expect 25/39.
RepeatsTest testRepeats(std::span<const Draw> draws, int cells, bool pValue) {
    RepeatsTest t;
    if (draws.size() < 2) return t;
    t.pairsOfDraws = static_cast<int>(draws.size()) - 1;
    std::uint64_t before = countedSet(draws[0], cells);
    for (std::size_t i = 1; i < draws.size(); ++i) {
        const std::uint64_t now = countedSet(draws[i], cells);
        t.total += std::popcount(before & now);
        before = now;
    }
    t.expected = static_cast<double>(t.pairsOfDraws) * cells * cells / kNumbers;
    if (pValue) setPValue(logRepeatsPValue(t.total, t.pairsOfDraws, cells), t.pValue, t.pValueIsBound);
    return t;
}

// Two-sided: twice the smaller tail, capped at 1, which is 0 as a logarithm. Working in logarithms
// keeps tails too small for a double from becoming 0 before setPValue can mark them as a bound.
double logRepeatsPValue(int total, int pairsOfDraws, int cells) {
    // Under fair draws the overlap of two neighbours does not depend on either draw's
    // numbers, so the n - 1 overlaps are independent and their sum's law is a convolution.
    const std::vector<double> overlap = hypergeometricLaw(kNumbers, cells, cells);
    const double tail = std::min(logLowerTailOfSum(overlap, pairsOfDraws, total), logUpperTailOfSum(overlap, pairsOfDraws, total));
    return std::min(0.0, std::log(2.0) + tail);
}

// A gap of g needs a number counted in draws i and i + g and in none between, and there are draws
// - g such places. For 3 draws of 6 cells, gap 1 expects 39 * 2 * (6/39)^2, about 1.85, and gap 2
// about 0.78. Under two draws everything stays 0.
std::array<double, kGapClasses> expectedGaps(int draws, int cells) {
    std::array<double, kGapClasses> expected{};
    const double pi = static_cast<double>(cells) / kNumbers;
    double stay = 1.0;  // (1 - pi)^(g - 1)
    for (int g = 1; g < draws; ++g) {
        expected[static_cast<std::size_t>(std::min(g, kLongestGapClass) - 1)] += kNumbers * (draws - g) * pi * pi * stay;
        stay *= 1.0 - pi;
    }
    return expected;
}

// Classes that the span is too short to reach expect 0 and are skipped; ten draws, for instance,
// allow gaps up to 9. Observed and simulated spans both go through this function, so their values
// can be compared directly.
double gapChiSquare(const std::array<int, kGapClasses>& observed, const std::array<double, kGapClasses>& expected) {
    double sum = 0;
    for (std::size_t i = 0; i < kGapClasses; ++i)
        if (expected[i] > 0) sum += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    return sum;
}

// The one place that maps a test and a number of draws to its law. The tests, simulateSpan and
// pValueOf must all get the same answer, or a pending p-value would look for values that were not
// simulated.
PValueLaw lawOf(FairnessTest test, int draws) {
    switch (test) {
        case FairnessTest::singles: return draws < kChiSquareFromDraws ? PValueLaw::simulated : PValueLaw::chiSquare;
        case FairnessTest::bonusNumber:
            return draws <= kExactBonusUpTo ? PValueLaw::exact
                                            : draws < kBonusChiSquareFromDraws ? PValueLaw::simulated : PValueLaw::chiSquare;
        case FairnessTest::pairs: return draws < kChiSquareFromDraws ? PValueLaw::simulated : PValueLaw::chiSquare;
        case FairnessTest::repeats: return PValueLaw::exact;
        case FairnessTest::gaps: break;
    }
    return PValueLaw::simulated;
}

const char* lawName(PValueLaw law) {
    switch (law) {
        case PValueLaw::chiSquare: return "chi-square";
        case PValueLaw::exact: return "exact";
        case PValueLaw::simulated: break;
    }
    return "simulated";
}

void extendSimulatedLaw(SimulatedLaw& law, int count) {
    const std::array<double, kGapClasses> expected = expectedGaps(law.draws, law.cells);
    const int first = law.size();
    // Span numbers carry on from the current size, so earlier spans are neither repeated nor
    // changed. A count of 0 adds nothing.
    for (int i = first; i < first + count; ++i) simulateSpan(law, streamSeed(law.seed, i), expected);
}

// Reads simulated values in order and stops at the value that completes `hits` values at least as
// large as the observed one. If hits is 10 and the tenth comes at value 40, p is 10/40. Large
// p-values are thus settled early and only small ones need the full count.
std::optional<SequentialPValue> sequentialPValue(std::span<const double> simulated, double observed, int maxSimulations,
                                                 int hits) {
    int atLeast = 0;
    const int read = std::min(static_cast<int>(simulated.size()), maxSimulations);
    for (int l = 0; l < read; ++l) {
        atLeast += simulated[static_cast<std::size_t>(l)] >= observed ? 1 : 0;
        if (atLeast == hits) return SequentialPValue{static_cast<double>(hits) / (l + 1), l + 1};
    }
    // The values ran out before either stopping rule applied, so the caller must extend the law or
    // report the p-value as pending.
    if (read < maxSimulations) return std::nullopt;
    // The observed span counts as one of the fair ones, so p is never 0: 3 hits in 9,999
    // simulations give 4/10,000.
    return SequentialPValue{(atLeast + 1.0) / (maxSimulations + 1.0), maxSimulations};
}

CountBand fairCountBand(int draws, int cells) {
    // One draw counts the number or not; n of them make the binomial law.
    const std::vector<double> once = hypergeometricLaw(kNumbers, cells, 1);
    const std::vector<double> law = convolutionPower(once, std::max(draws, 0));
    const int last = static_cast<int>(law.size()) - 1;
    CountBand band{0, last};
    // low rises while the chance of a count up to and including it stays within the tail, so the
    // counts left below the band have at most that chance. The next line does the same from the
    // top, and the index tests stop both walks at the ends of the law.
    for (double below = law[0]; band.low < last && below <= kCountBandTail; below += law[at(++band.low)]) {}
    for (double above = law[at(last)]; band.high > 0 && above <= kCountBandTail; above += law[at(--band.high)]) {}
    return band;
}

namespace {

// The simulated p-values of `r` read from `law`; true when every one is decided.
bool readSimulatedLaw(FairnessTests& r, const SimulatedLaw& law, int maxSimulations) {
    bool decided = true;
    const auto read = [&](std::span<const double> values, double observed, double& p, int& simulations, bool& pending) {
        const std::optional<SequentialPValue> s = sequentialPValue(values, observed, maxSimulations);
        pending = !s;
        decided = decided && s.has_value();
        if (s) {
            p = s->pValue;
            simulations = s->simulations;
        }
    };
    if (r.singles.law == PValueLaw::simulated)
        read(law.singles, static_cast<double>(r.singles.squareSum), r.singles.pValue, r.singles.simulations, r.singles.pending);
    if (r.bonusNumber.law == PValueLaw::simulated)
        read(law.bonusNumber, static_cast<double>(r.bonusNumber.squareSum), r.bonusNumber.pValue, r.bonusNumber.simulations,
             r.bonusNumber.pending);
    if (r.pairs.law == PValueLaw::simulated)
        read(law.pairs, static_cast<double>(r.pairs.squareSum), r.pairs.pValue, r.pairs.simulations, r.pairs.pending);
    double gapP = 1;
    // The gaps p-value is optional, so it is read into a plain double and then stored, or cleared
    // while pending.
    read(law.gaps, r.gaps.chiSquare, gapP, r.gaps.simulations, r.gaps.pending);
    r.gaps.pValue = r.gaps.pending ? std::nullopt : std::optional<double>(gapP);
    return decided;
}

// Leaves the simulated p-values out, as when no simulation is asked for.
void leaveOutSimulated(FairnessTests& r) {
    // For the other tests this flag is enough, because pendingOf and pValueOf look at it before
    // their fields.
    r.simulationsLeftOut = true;
    r.gaps.pValue.reset();
    r.gaps.pending = false;
}

}  // namespace

// Works on a copy, so the caller's results keep their pending state while it asks whether the law
// is long enough yet.
bool decidesSimulatedPValues(const FairnessTests& tests, const SimulatedLaw& law) {
    FairnessTests copy = tests;
    return readSimulatedLaw(copy, law, kSimulations);
}

GapsTest testGaps(std::span<const Draw> draws, int cells, const FairnessOptions& options) {
    GapsTest t;
    std::array<int, kNumbers + 1> last;
    // -1 means not seen yet, so a number's first appearance opens no gap.
    last.fill(-1);
    for (std::size_t i = 0; i < draws.size(); ++i)
        for (int c = 1; c <= cells; ++c) {
            const int n = draws[i].cell(c);
            if (!isNumber(n)) continue;
            if (last[at(n)] >= 0) addGap(t.observed, static_cast<int>(i) - last[at(n)]);
            last[at(n)] = static_cast<int>(i);
        }
    const int n = static_cast<int>(draws.size());
    t.expected = expectedGaps(n, cells);
    t.chiSquare = gapChiSquare(t.observed, t.expected);
    // The gaps of one number, and of different numbers in one draw, are not independent,
    // so the law of X^2 is what fair spans give; the fixed seed makes two runs agree.
    if (options.maxSimulations <= 0) return t;
    SimulatedLaw own{n, cells, options.seed, {}, {}, {}, {}};
    const SimulatedLaw& law = options.law ? *options.law : own;
    // No p-value can stop early with fewer than kSequentialHits values, so the first chunk is that
    // size, and doubling keeps the number of rereads small.
    for (int chunk = kSequentialHits;; chunk *= 2) {
        const std::optional<SequentialPValue> s = sequentialPValue(law.gaps, t.chiSquare, options.maxSimulations);
        if (s) {
            t.pValue = s->pValue;
            t.simulations = s->simulations;
            return t;
        }
        // A law passed in is read-only here; if it is too short the test stays pending until its
        // owner has extended it.
        if (options.law) {
            t.pending = true;
            return t;
        }
        // The cap lets the law reach maxSimulations exactly, where sequentialPValue always gives
        // an answer, and this ends the loop.
        extendSimulatedLaw(own, std::min(chunk, options.maxSimulations - own.size()));
    }
}

// Rebuilds the test count, level, failures and verdict from the results, so it can be called again
// whenever pending p-values have been filled in.
void judgeFairness(FairnessTests& r) {
    constexpr FairnessTest kTests[] = {FairnessTest::singles, FairnessTest::bonusNumber, FairnessTest::pairs,
                                       FairnessTest::repeats, FairnessTest::gaps};
    r.testsRun = 0;
    for (const FairnessTest test : kTests)
        if (pValueOf(test, r) || pendingOf(test, r)) ++r.testsRun;
    // Bonferroni: the overall level is shared equally, so 1% over five tests asks for a p-value
    // under 0.002 from each.
    r.testLevel = kFairnessLevel / r.testsRun;
    r.pending = false;
    for (const FairnessTest test : kTests) r.pending = r.pending || pendingOf(test, r);
    r.notWithinChance.clear();
    for (const FairnessTest test : kTests) {
        const std::optional<double> p = pValueOf(test, r);
        if (p && *p < r.testLevel) r.notWithinChance.push_back(test);
    }

    // Failures known so far stay in notWithinChance, but no verdict is worded until every p-value
    // is in.
    if (r.pending) {
        r.verdict = "computing...";
        return;
    }
    const std::string level = formatFixed(r.testLevel, 4);
    const std::string correction = " at the 1% level after a Bonferroni correction";
    if (r.notWithinChance.empty()) {
        const std::string tests = r.testsRun == kFairnessTestCount ? "All five tests are"
                                                                   : std::string("All ") + countWord(r.testsRun) + " tests run are";
        r.verdict = tests + " within chance" + correction + " (every p-value above " + level +
                    "): nothing here tells these draws from fair random draws.";
        return;
    }
    std::vector<std::string> names, pValues, meanings;
    for (const FairnessTest test : r.notWithinChance) {
        const TestWords words = wordsOf(test, r);
        names.push_back(words.name);
        // A test enters the list only with a p-value, so the optional holds one here.
        pValues.push_back(pValueText(*pValueOf(test, r)));
        meanings.push_back(words.meaning);
    }
    const bool one = names.size() == 1;
    r.verdict = "The " + listed(names) + (one ? " test is" : " tests are") + " not within chance" + correction +
                (one ? " (p-value " : " (p-values ") + listed(pValues) + ", below " + level + "): " + listed(meanings) + ".";
}

FairnessTests testFairness(const DrawArchive& archive, Span span, Bonus bonus, const FairnessOptions& options) {
    FairnessTests r = testFairness(fairnessSpan(archive, span), bonus, options);
    r.span = span;
    return r;
}

FairnessTests testFairness(std::span<const Draw> draws, Bonus bonus, const FairnessOptions& options) {
    const int cells = cellsCounted(bonus);
    FairnessTests r;
    r.bonus = bonus;
    r.draws = static_cast<int>(draws.size());
    r.singles = testSingles(draws, cells, options.pValues);
    r.bonusNumber = testBonusNumber(draws, options.pValues);
    r.pairs = testPairs(draws, cells, options.pValues);
    r.repeats = testRepeats(draws, cells, options.pValues);
    // Asked for no simulations, testGaps gives only its counts and statistic. Its p-value is then
    // read below from the same fair spans as the other tests, not from a second set.
    r.gaps = testGaps(draws, cells, {.maxSimulations = 0});
    if (options.maxSimulations <= 0 || !options.pValues) {
        leaveOutSimulated(r);
    } else if (options.law) {
        // The return value can be dropped, as each test's pending flag records what is undecided
        // and judgeFairness reads those.
        readSimulatedLaw(r, *options.law, options.maxSimulations);
    } else {
        // The fair spans one at a time in growing chunks, until every simulated p-value is
        // decided: the few dozen most spans need, the full count only for a small p-value.
        SimulatedLaw law{r.draws, cells, options.seed, {}, {}, {}, {}};
        // The first check meets an empty law and fails, since the gaps test always needs
        // simulation. The cap on the chunk brings the law to maxSimulations at most, where every
        // test is decided.
        for (int chunk = kSequentialHits; !readSimulatedLaw(r, law, options.maxSimulations); chunk *= 2)
            extendSimulatedLaw(law, std::min(chunk, options.maxSimulations - law.size()));
    }
    judgeFairness(r);
    return r;
}

}  // namespace kesto5
