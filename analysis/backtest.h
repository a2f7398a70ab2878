#pragma once

// Would picking by the program's own ratings have done better than chance? Every draw with
// 312 draws before it is predicted from those draws alone by five strategies, and the
// matches are set against the exact law of fair draws.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/overdue_ratings.h"
#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

enum class Strategy { hot, cold, overdue, rising, random };

inline constexpr int kStrategyCount = 5;
inline constexpr int kPickSize = 5;
inline constexpr int kBacktestPast = 312;  // draws each prediction is made from
inline constexpr std::array<Strategy, kStrategyCount> kStrategies{Strategy::hot, Strategy::cold, Strategy::overdue,
                                                                  Strategy::rising, Strategy::random};
// The random pick of draw d is the program's pick at d hundredths of a second past this
// many hundredths after midnight, so that two runs agree.
inline constexpr std::uint64_t kBacktestRandomStart = 0;

// "hot", "cold", "overdue", "rising", "random".
const char* strategyName(Strategy strategy);

// Five different numbers 1..39; ranked strategies give them best first.
using Pick = std::array<int, kPickSize>;

// The figures the strategies rank, from the 312 draws just before one history record,
// moved along the history a draw at a time. They are the frequency counts of span 1, the
// raw overdue ratings and the regression slopes of span 1 of an archive that ends just
// before that record.
class PastRatings {
public:
    // Placed at record 312, the first with 312 draws before it; history holds at least 312.
    PastRatings(std::span<const Draw> history, Bonus bonus);

    int draw() const { return draw_; }  // the history record being predicted
    bool atEnd() const { return draw_ >= static_cast<int>(history_.size()); }
    void moveOn();

    const std::array<int, kNumbers + 1>& counts() const { return counts_; }  // index 1..39
    std::array<double, kNumbers + 1> overdueRatings() const;                 // index 1..39
    double slope(int number) const;

    // The strategy's five numbers; ties go to the lower number.
    Pick pick(Strategy strategy, std::uint64_t randomStart = kBacktestRandomStart) const;

private:
    void add(int row, const Draw& d, int sign);
    const Draw& atRow(int row) const;

    std::span<const Draw> history_;
    Bonus bonus_;
    int cells_;  // counted in each draw
    int draw_ = kBacktestPast;
    std::array<int, kNumbers + 1> counts_{};
    OverdueSliceCounts sliceCounts_{};
    std::array<int, kNumbers + 1> drawsWith_{};      // draws holding the number
    std::array<int, kNumbers + 1> positionSum_{};    // sum of their positions 1..312
};

// Matches of a pick among the five regular numbers of a draw.
int matchesOf(const Pick& pick, const Draw& draw);

struct StrategyResult {
    std::string name;
    Strategy strategy = Strategy::hot;
    int draws = 0;        // D, the draws predicted
    int matches = 0;      // M
    double expected = 0;  // D * 25 / 39
    std::array<int, kPickSize + 1> distribution{};           // draws with 0..5 matches
    std::array<double, kPickSize + 1> expectedDistribution{};  // D C(5,j) C(34,5-j) / C(39,5)
    double pValue = 1;    // P(S >= M) for fair draws
    std::vector<double> runningExcess;  // after each predicted draw: matches so far minus chance
};

struct Backtest {
    Bonus bonus = Bonus::included;  // how the ratings count
    int firstDraw = kBacktestPast;  // history record of the first predicted draw
    double matchVariance = 0;  // of one draw's matches under fair draws, for a band of chance
    std::vector<StrategyResult> strategies;  // hot, cold, overdue, rising, random
};

Backtest runBacktest(const DrawArchive& archive, Bonus bonus, std::uint64_t randomStart = kBacktestRandomStart);

}  // namespace kesto5
