#include "analysis/backtest.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "analysis/probability_laws.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

constexpr int kRegularCells = 5;

std::size_t at(int i) { return static_cast<std::size_t>(i); }


int sliceOfRow(int row) {
    int slice = 1;
    while (slice < kOverdueSlices && row >= spanStartRow(spanOfNumber(slice + 1))) ++slice;
    return slice;
}

// Every overdue slice's count over its divisor, as a whole number of 1/kSliceUnits:
// 16380 is the least common multiple of the five divisors 156, 91, 45, 14 and 7.
constexpr long kSliceUnits = [] {
    long m = 1;
    for (int k = 1; k <= kOverdueSlices; ++k) m = std::lcm(m, static_cast<long>(spanHalfSize(spanOfNumber(k))));
    return m;
}();

// The sum of squared deviations of the positions 1..N from their mean, N(N^2 - 1)/12.
constexpr double kPositionSpread =
    static_cast<double>(kBacktestPast) * (static_cast<double>(kBacktestPast) * kBacktestPast - 1) / 12.0;

TimeOfDay timeOfDayAfter(std::uint64_t hundredths) {
    return TimeOfDay{static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
                     static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

// The five numbers with the largest keys, ties to the lower number.
Pick topFive(const std::array<long, kNumbers + 1>& key) {
    Pick pick{};
    std::array<bool, kNumbers + 1> taken{};
    for (int rank = 0; rank < kPickSize; ++rank) {
        int best = 0;
        for (int n = 1; n <= kNumbers; ++n)
            if (!taken[at(n)] && (best == 0 || key[at(n)] > key[at(best)])) best = n;
        taken[at(best)] = true;
        pick[at(rank)] = best;
    }
    return pick;
}

}  // namespace

const char* strategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::hot: return "hot";
        case Strategy::cold: return "cold";
        case Strategy::overdue: return "overdue";
        case Strategy::rising: return "rising";
        case Strategy::random: break;
    }
    return "random";
}

PastRatings::PastRatings(std::span<const Draw> history, Bonus bonus)
    : history_(history), bonus_(bonus), cells_(cellsCounted(bonus)) {
    for (int row = 1; row <= kBacktestPast; ++row) add(row, atRow(row), 1);
}

const Draw& PastRatings::atRow(int row) const { return history_[at(draw_ - kNewDrawRow + row)]; }

// Counts one draw at RecentDraws-like row `row` in (sign 1) or out (sign -1).
void PastRatings::add(int row, const Draw& d, int sign) {
    std::uint64_t seen = 0;
    auto& slice = sliceCounts_[at(sliceOfRow(row))];
    for (int c = 1; c <= cells_; ++c) {
        const int n = d.cell(c);
        if (!isNumber(n)) continue;
        counts_[at(n)] += sign;
        slice[at(n)] += sign;
        // The regression's series counts a draw once, whichever cells hold the number.
        const std::uint64_t bit = std::uint64_t{1} << n;
        if ((seen & bit) != 0) continue;
        seen |= bit;
        drawsWith_[at(n)] += sign;
        positionSum_[at(n)] += sign * row;
    }
}

void PastRatings::moveOn() {
    // Every draw moves one row up: the oldest leaves, the first row of slices 2..5
    // passes into the slice before, and the predicted draw comes in as row 312.
    add(1, atRow(1), -1);
    for (int k = 2; k <= kOverdueSlices; ++k) {
        const int row = spanStartRow(spanOfNumber(k));
        const Draw& d = atRow(row);
        for (int c = 1; c <= cells_; ++c) {
            const int n = d.cell(c);
            if (!isNumber(n)) continue;
            --sliceCounts_[at(k)][at(n)];
            ++sliceCounts_[at(k - 1)][at(n)];
        }
    }
    // With the oldest draw gone, every other draw's position drops by one.
    for (int n = 1; n <= kNumbers; ++n) positionSum_[at(n)] -= drawsWith_[at(n)];
    ++draw_;
    if (!atEnd()) add(kBacktestPast, atRow(kBacktestPast), 1);
}

std::array<double, kNumbers + 1> PastRatings::overdueRatings() const {
    return overdueRatingsOf(sliceCounts_, bonus_).rawRating;
}

double PastRatings::slope(int number) const {
    const double twiceDeviation = 2.0 * positionSum_[at(number)] - (kBacktestPast + 1.0) * drawsWith_[at(number)];
    return twiceDeviation / (2.0 * kPositionSpread);
}

Pick PastRatings::pick(Strategy strategy, std::uint64_t randomStart) const {
    // Ranked by whole numbers that order the numbers as the figures do, so that a tie is
    // a true tie and not decided by rounding.
    std::array<long, kNumbers + 1> key{};
    for (int n = 1; n <= kNumbers; ++n) {
        long& k = key[at(n)];
        switch (strategy) {
            case Strategy::hot: k = counts_[at(n)]; break;
            case Strategy::cold: k = -counts_[at(n)]; break;
            case Strategy::overdue:
                // The rating falls by slice * count / divisor for each slice.
                for (int s = 1; s <= kOverdueSlices; ++s)
                    k -= s * sliceCounts_[at(s)][at(n)] * (kSliceUnits / spanHalfSize(spanOfNumber(s)));
                break;
            case Strategy::rising: k = 2L * positionSum_[at(n)] - (kBacktestPast + 1L) * drawsWith_[at(n)]; break;
            case Strategy::random: break;
        }
    }
    if (strategy != Strategy::random) return topFive(key);

    SelectionState state;
    drawRandomPick(state, timeOfDayAfter(randomStart + static_cast<std::uint64_t>(draw_)));
    Pick pick{};
    for (int i = 0; i < kPickSize; ++i) pick[at(i)] = state.randomPick[at(i)];
    return pick;
}

int matchesOf(const Pick& pick, const Draw& draw) {
    int matches = 0;
    for (const int n : pick) matches += draw.contains(n, kRegularCells) ? 1 : 0;
    return matches;
}

Backtest runBacktest(const DrawArchive& archive, Bonus bonus, std::uint64_t randomStart) {
    Backtest b;
    b.bonus = bonus;
    const double share = static_cast<double>(kPickSize) / kNumbers;
    b.matchVariance = kPickSize * share * (1 - share) * (kNumbers - kRegularCells) / (kNumbers - 1.0);
    const double perDraw = kPickSize * share;  // 25 / 39

    const std::span<const Draw> history(archive.history());
    const int draws = std::max(0, archive.drawCount() - kBacktestPast);
    for (const Strategy s : kStrategies) {
        StrategyResult r;
        r.name = strategyName(s);
        r.strategy = s;
        r.draws = draws;
        r.runningExcess.reserve(static_cast<std::size_t>(draws));
        b.strategies.push_back(std::move(r));
    }
    if (draws > 0) {
        for (PastRatings past(history, bonus); !past.atEnd(); past.moveOn()) {
            const Draw& actual = history[at(past.draw())];
            for (StrategyResult& r : b.strategies) {
                const int m = matchesOf(past.pick(r.strategy, randomStart), actual);
                r.matches += m;
                ++r.distribution[at(m)];
                r.runningExcess.push_back(r.matches - perDraw * static_cast<double>(r.runningExcess.size() + 1));
            }
        }
    }

    const std::vector<double> one = hypergeometricLaw(kNumbers, kPickSize, kRegularCells);
    const std::vector<double> law = convolutionPower(one, draws);
    for (StrategyResult& r : b.strategies) {
        r.expected = draws * perDraw;
        for (int j = 0; j <= kPickSize; ++j) r.expectedDistribution[at(j)] = draws * one[at(j)];
        r.pValue = upperTail(law, r.matches);
    }
    return b;
}

}  // namespace kesto5
