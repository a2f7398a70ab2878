// Whether the fairness tests' p-values are uniform on long fair spans:
//   fairness_uniformity [ARCHIVES] [THREADS] [REFERENCE]
// For each length (5,000 and 32,000 draws) it makes ARCHIVES (200) fair archives from
// fixed seeds and tests the span of all their draws with the bonus counted and not. Two
// kinds of archive: wholly fair ones, and the built-in draws followed by a fair
// continuation of that length (the built-in draws are made to show the views' features,
// not by a fair machine, so the second kind is fair only after them).
//
// Each simulated p-value is read two ways: from the program's own law (one fixed seed,
// the same fair spans for every archive, as `report fairness` reads it) and from a law of
// a seed of the archive's own. Only the second gives independent p-values over archives,
// so only it can be held to Kolmogorov-Smirnov; with the fixed seed the p-values share one
// draw of the law and their distance from uniform carries that draw's error besides. That
// error is large in the middle: a p-value that stops at 20 hits reads 20 to 400 spans
// for p from 1 to 0.05, so one seed's law moves the distribution function there by about
// 0.1 (the last lines measure it), and 200 archives see it. It shrinks where the verdict
// reads the p-value, at 0.002, where all 10,000 spans are read.
//
// For every test it prints the Kolmogorov-Smirnov distance of the p-values from the
// uniform law (D, and D+ = the largest excess of their distribution function over the
// uniform, the side that over-rejects) with their p-values (Kolmogorov's and Smirnov's
// limit laws with Stephens' correction for n), and the shares below 0.05, 0.01 and 0.001.
// A discrete p-value (the repeats' exact law, a simulated law's h / l and (1 + r) /
// 10,001) is at or above uniform, so D against uniform is conservative for it; D+ is
// what says it rejects too often.
//
// Last, REFERENCE (20,000) more wholly fair archives of each length measure the program's
// law itself: their gaps' X^2 against its 10,000 simulated spans (two-sample
// Kolmogorov-Smirnov), and the law of the p-values it gives them, which is the law the
// archives above sample under the program's seed, to within 1 / sqrt(REFERENCE). Beside
// it, what one seed's law gives any continuous statistic when the p-value stops at 20
// hits: the distance of its p-values from uniform, exactly, over 1,000 seeds.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/fair_draws.h"
#include "analysis/fairness_tests.h"
#include "archive/draw_archive.h"
#include "base/split_mix64.h"

namespace {

using namespace kesto5;

constexpr std::array<int, 2> kLengths = {5000, 32000};
constexpr std::array<Bonus, 2> kBonuses = {Bonus::excluded, Bonus::included};
constexpr std::array<const char*, kFairnessTestCount> kTestNames = {"singles", "bonus number", "pairs", "repeats", "gaps"};
enum Kind { whollyFair, afterBuiltIn, kKinds };
constexpr std::array<const char*, kKinds> kKindNames = {"wholly fair", "built-in + fair"};
enum Seeding { programSeed, ownSeed, kSeedings };
constexpr std::array<const char*, kSeedings> kSeedingNames = {"program's seed", "own seed"};

// The seeds of the archives and of their own laws, apart from the program's.
constexpr std::uint64_t kArchiveSeed = 0x4C6F6E675370616Eull;
constexpr std::uint64_t kOwnLawSeed = 0x556E69666F726D21ull;
constexpr std::uint64_t kReferenceSeed = 0x5265666572656E63ull;

std::uint64_t seedOf(std::uint64_t base, int length, int archive) {
    SplitMix64 mix(base ^ (static_cast<std::uint64_t>(length) << 24) ^ static_cast<std::uint64_t>(archive));
    return mix.next();
}

std::array<double, kFairnessTestCount> pValues(const FairnessTests& r) {
    return {r.singles.pValue, r.bonusNumber.pValue, r.pairs.pValue, r.repeats.pValue, r.gaps.pValue.value_or(-1)};
}

// Kolmogorov's limit law, P(sqrt(n) D > lambda).
double kolmogorovTail(double lambda) {
    if (lambda < 0.2) return 1;
    double sum = 0;
    for (int j = 1; j <= 100; ++j) sum += (j % 2 ? 2 : -2) * std::exp(-2.0 * j * j * lambda * lambda);
    return std::clamp(sum, 0.0, 1.0);
}

struct Uniformity {
    double d = 0, dPlus = 0, pD = 1, pDPlus = 1;
    double dPlusAt = 0;  // the p-value where D+ is reached
    double below05 = 0, below01 = 0, below001 = 0;
};

Uniformity uniformity(std::vector<double> p) {
    std::sort(p.begin(), p.end());
    const double n = static_cast<double>(p.size());
    Uniformity u;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Ties count fully at their value: the distribution function jumps there.
        std::size_t j = i;
        while (j + 1 < p.size() && p[j + 1] == p[i]) ++j;
        if (static_cast<double>(j + 1) / n - p[i] > u.dPlus) {
            u.dPlus = static_cast<double>(j + 1) / n - p[i];
            u.dPlusAt = p[i];
        }
        u.d = std::max({u.d, u.dPlus, p[i] - static_cast<double>(i) / n});
        u.below05 += p[i] < 0.05 ? 1 : 0;
        u.below01 += p[i] < 0.01 ? 1 : 0;
        u.below001 += p[i] < 0.001 ? 1 : 0;
    }
    const double scale = std::sqrt(n) + 0.12 + 0.11 / std::sqrt(n);
    u.pD = kolmogorovTail(scale * u.d);
    u.pDPlus = std::min(1.0, std::exp(-2.0 * scale * scale * u.dPlus * u.dPlus));
    u.below05 /= n;
    u.below01 /= n;
    u.below001 /= n;
    return u;
}

// The program's law for one length and bonus choice, its 10,000 fair spans made in pieces
// on every thread.
SimulatedLaw programLaw(int draws, int cells, int threads) {
    std::vector<SimulatedLaw> pieces(static_cast<std::size_t>(threads));
    const int per = (kSimulations + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // A piece starts at its first span: the spans before it are stood in for by
            // placeholders, then dropped, so each span keeps its own stream.
            SimulatedLaw& piece = pieces[static_cast<std::size_t>(t)];
            piece = {draws, cells, kSimulationSeed, {}, {}, {}, {}};
            const int first = std::min(kSimulations, t * per), last = std::min(kSimulations, first + per);
            piece.gaps.assign(static_cast<std::size_t>(first), 0);
            extendSimulatedLaw(piece, last - first);
            piece.gaps.erase(piece.gaps.begin(), piece.gaps.begin() + first);
        });
    for (std::thread& w : workers) w.join();
    SimulatedLaw law{draws, cells, kSimulationSeed, {}, {}, {}, {}};
    for (const SimulatedLaw& piece : pieces) {
        law.gaps.insert(law.gaps.end(), piece.gaps.begin(), piece.gaps.end());
        law.singles.insert(law.singles.end(), piece.singles.begin(), piece.singles.end());
        law.bonusNumber.insert(law.bonusNumber.end(), piece.bonusNumber.begin(), piece.bonusNumber.end());
        law.pairs.insert(law.pairs.end(), piece.pairs.begin(), piece.pairs.end());
    }
    return law;
}

// Kolmogorov-Smirnov distance between two samples, and its p-value from the limit law.
std::pair<double, double> twoSampleDistance(std::vector<double> a, std::vector<double> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
    double d = 0;
    for (std::size_t i = 0, j = 0; i < a.size() || j < b.size();) {
        const double x = j == b.size() || (i < a.size() && a[i] <= b[j]) ? a[i] : b[j];
        while (i < a.size() && a[i] <= x) ++i;
        while (j < b.size() && b[j] <= x) ++j;
        d = std::max(d, std::abs(static_cast<double>(i) / na - static_cast<double>(j) / nb));
    }
    const double n = std::sqrt(na * nb / (na + nb));
    return {d, kolmogorovTail((n + 0.12 + 0.11 / n) * d)};
}

// For a statistic uniform on [0, 1] and one seed's 10,000 simulated values, the exact
// distances D and D+ of the sequential p-value's law from uniform: while x falls from 1 to 0 the
// simulated values at or above it grow one at a time, and the p-value is 20 / (the place
// of the 20th of them in simulation order), or (1 + their number) / 10,001 while fewer.
std::pair<double, double> oneSeedDistance(std::uint64_t seed) {
    SplitMix64 generator(seed);
    std::vector<std::pair<double, int>> values(kSimulations);
    for (int i = 0; i < kSimulations; ++i) values[static_cast<std::size_t>(i)] = {generator.unit(), i + 1};
    std::sort(values.begin(), values.end(), std::greater<>());
    std::vector<int> tree(kSimulations + 1, 0);  // a Fenwick tree of the places taken
    const auto insert = [&](int place) {
        for (; place <= kSimulations; place += place & -place) ++tree[static_cast<std::size_t>(place)];
    };
    const auto placeOfTwentieth = [&] {
        int place = 0, left = kSequentialHits;
        for (int step = 1 << 13; step > 0; step >>= 1)
            if (place + step <= kSimulations && tree[static_cast<std::size_t>(place + step)] < left) {
                place += step;
                left -= tree[static_cast<std::size_t>(place)];
            }
        return place + 1;
    };
    // The measure of x with each p-value, then the distribution function at each.
    std::vector<std::pair<double, double>> mass;  // p, measure
    double above = 1;
    for (int j = 0; j <= kSimulations; ++j) {
        const double below = j < kSimulations ? values[static_cast<std::size_t>(j)].first : 0;
        const double p = j < kSequentialHits ? (j + 1.0) / (kSimulations + 1.0)
                                             : static_cast<double>(kSequentialHits) / placeOfTwentieth();
        mass.push_back({p, above - below});
        above = below;
        if (j < kSimulations) insert(values[static_cast<std::size_t>(j)].second);
    }
    std::sort(mass.begin(), mass.end());
    double distance = 0, excess = 0, cumulative = 0;
    for (std::size_t i = 0; i < mass.size();) {
        const double p = mass[i].first;
        distance = std::max(distance, p - cumulative);
        for (; i < mass.size() && mass[i].first == p; ++i) cumulative += mass[i].second;
        excess = std::max(excess, cumulative - p);
    }
    return {std::max(distance, excess), excess};
}

template <typename Job>
void onThreads(int threads, int jobs, const Job& job) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int a; (a = next++) < jobs;) job(a);
        });
    for (std::thread& w : workers) w.join();
}

}  // namespace

int main(int argc, char** argv) {
    const int archives = argc > 1 ? std::atoi(argv[1]) : 200;
    const int threads = std::max(1, argc > 2 ? std::atoi(argv[2]) : static_cast<int>(std::thread::hardware_concurrency()));
    const int references = argc > 3 ? std::atoi(argv[3]) : 20000;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Draw>& builtIn = DrawArchive::builtIn().history();

    // p[kind][length][bonus][seeding][test][archive]
    using PerArchive = std::vector<double>;
    std::vector<std::array<std::array<std::array<std::array<PerArchive, kFairnessTestCount>, kSeedings>, 2>, 2>> p(kKinds);
    for (auto& kind : p)
        for (auto& length : kind)
            for (auto& bonus : length)
                for (auto& seeding : bonus)
                    for (PerArchive& test : seeding) test.assign(static_cast<std::size_t>(archives), -1);

    for (std::size_t l = 0; l < kLengths.size(); ++l) {
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            const int draws = kLengths[l] + (kind == afterBuiltIn ? static_cast<int>(builtIn.size()) : 0);
            std::array<SimulatedLaw, 2> laws;
            for (std::size_t b = 0; b < kBonuses.size(); ++b)
                laws[b] = programLaw(draws, cellsCounted(kBonuses[b]), threads);
            std::atomic<int> next{0};
            std::vector<std::thread> workers;
            for (int t = 0; t < threads; ++t)
                workers.emplace_back([&] {
                    for (int a; (a = next++) < archives;) {
                        // The continuation of the built-in draws is the wholly fair archive
                        // of the same seed, so the two kinds differ only by the built-in draws.
                        SplitMix64 generator(seedOf(kArchiveSeed, kLengths[l], a));
                        std::vector<Draw> history = kind == afterBuiltIn ? builtIn : std::vector<Draw>{};
                        const std::vector<Draw> fair = test::fairDraws(generator, kLengths[l]);
                        history.insert(history.end(), fair.begin(), fair.end());
                        for (std::size_t b = 0; b < kBonuses.size(); ++b) {
                            const auto fixed = pValues(testFairness(history, kBonuses[b], {.law = &laws[b]}));
                            const auto own =
                                pValues(testFairness(history, kBonuses[b], {.seed = seedOf(kOwnLawSeed, draws, a)}));
                            for (int i = 0; i < kFairnessTestCount; ++i) {
                                p[kind][l][b][programSeed][static_cast<std::size_t>(i)][static_cast<std::size_t>(a)] =
                                    fixed[static_cast<std::size_t>(i)];
                                p[kind][l][b][ownSeed][static_cast<std::size_t>(i)][static_cast<std::size_t>(a)] =
                                    own[static_cast<std::size_t>(i)];
                            }
                        }
                    }
                });
            for (std::thread& w : workers) w.join();
            std::fprintf(stderr, "%s, %d draws: %.0f s\n", kKindNames[kind], draws,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }

    std::printf("%d archives a row; D, D+ and their p-values against the uniform law; shares of p below 0.05, 0.01, 0.001\n",
                archives);
    std::printf("%-16s %6s %-8s %-15s %-13s %6s %7s %6s %7s %6s %6s %6s\n", "archive", "draws", "bonus", "law's seed",
                "test", "D", "p(D)", "D+", "p(D+)", "<0.05", "<0.01", "<0.001");
    int flagged = 0;
    for (std::size_t kind = 0; kind < kKinds; ++kind)
        for (std::size_t l = 0; l < kLengths.size(); ++l)
            for (std::size_t b = 0; b < kBonuses.size(); ++b)
                for (std::size_t s = 0; s < kSeedings; ++s)
                    for (std::size_t i = 0; i < kFairnessTestCount; ++i) {
                        // Only the gaps' law is simulated at these lengths; the other tests
                        // read no seed, so their rows under the archives' own seeds repeat.
                        if (s == ownSeed && i != static_cast<std::size_t>(FairnessTest::gaps)) continue;
                        const Uniformity u = uniformity(p[kind][l][b][s][i]);
                        const bool notUniform = std::min(u.pD, u.pDPlus) < 0.01;
                        flagged += notUniform && kind == whollyFair &&
                                   (s == ownSeed || i != static_cast<std::size_t>(FairnessTest::gaps));
                        std::printf("%-16s %6d %-8s %-15s %-13s %6.4f %7.4f %6.4f %7.4f %6.3f %6.3f %6.3f%s\n",
                                    kKindNames[kind],
                                    kLengths[l] + (kind == afterBuiltIn ? static_cast<int>(builtIn.size()) : 0),
                                    kBonuses[b] == Bonus::included ? "included" : "excluded",
                                    i == static_cast<std::size_t>(FairnessTest::gaps) ? kSeedingNames[s] : "-",
                                    kTestNames[i], u.d, u.pD, u.dPlus, u.pDPlus, u.below05, u.below01, u.below001,
                                    !notUniform ? ""
                                    : s == programSeed && i == static_cast<std::size_t>(FairnessTest::gaps)
                                        ? "  one law shared: see below"
                                        : "  not uniform at 1%");
                    }

    std::printf(
        "\nThe program's law against %d more wholly fair archives: their gaps' X^2 against its %d spans, and "
        "the law of the p-values it gives them\n",
        references, kSimulations);
    std::printf("%6s %-8s %9s %7s %6s %7s %6s %8s %6s %6s %6s\n", "draws", "bonus", "X2 D", "p", "D", "D+", "at p", "<0.05",
                "<0.01", "<0.002", "<0.001");
    for (const int length : kLengths) {
        std::array<std::vector<double>, 2> statistics;
        for (auto& s : statistics) s.assign(static_cast<std::size_t>(references), 0);
        onThreads(threads, references, [&](int a) {
            SplitMix64 generator(seedOf(kReferenceSeed, length, a));
            const std::vector<Draw> history = test::fairDraws(generator, length);
            for (std::size_t b = 0; b < kBonuses.size(); ++b)
                statistics[b][static_cast<std::size_t>(a)] =
                    testGaps(history, cellsCounted(kBonuses[b]), {.maxSimulations = 0}).chiSquare;
        });
        for (std::size_t b = 0; b < kBonuses.size(); ++b) {
            const SimulatedLaw law = programLaw(length, cellsCounted(kBonuses[b]), threads);
            const auto [d, pd] = twoSampleDistance(statistics[b], law.gaps);
            std::vector<double> pValues;
            for (const double x : statistics[b]) pValues.push_back(sequentialPValue(law.gaps, x)->pValue);
            const Uniformity u = uniformity(pValues);
            double below002 = 0;
            for (const double q : pValues) below002 += q < 0.002 ? 1 : 0;
            std::printf("%6d %-8s %9.4f %7.4f %6.4f %7.4f %6.3f %8.4f %6.4f %6.4f %6.4f\n", length,
                        kBonuses[b] == Bonus::included ? "included" : "excluded", d, pd, u.d, u.dPlus, u.dPlusAt, u.below05,
                        u.below01, below002 / references, u.below001);
        }
    }
    std::vector<std::pair<double, double>> distances(1000);
    onThreads(threads, static_cast<int>(distances.size()),
              [&](int a) { distances[static_cast<std::size_t>(a)] = oneSeedDistance(seedOf(kOwnLawSeed, 0, a)); });
    for (const bool plus : {false, true}) {
        std::vector<double> d;
        for (const auto& [both, excess] : distances) d.push_back(plus ? excess : both);
        std::sort(d.begin(), d.end());
        std::printf(
            "One seed's law, any continuous statistic, over %zu seeds: %-2s median %.4f, 10%% %.4f, 90%% %.4f, 99%% %.4f\n",
            d.size(), plus ? "D+" : "D", d[d.size() / 2], d[d.size() / 10], d[d.size() * 9 / 10], d[d.size() * 99 / 100]);
    }
    std::printf("%.0f s on %d threads\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                threads);
    // Fails only where the method is at fault: a test whose p-values are independent over
    // wholly fair archives and still not uniform.
    return flagged > 0 ? 1 : 0;
}
