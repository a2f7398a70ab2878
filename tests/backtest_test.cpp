/*
 * Checks the backtest of the number-picking strategies in three ways: against picks and matches
 * counted by hand, against the law of chance on generated fair draws, and against the separate
 * analyses run on a shortened archive. PastRatings steps through a history one draw at a time,
 * holding the figures known before the current draw, and can only move forward. runBacktest scores
 * the strategies over a whole archive and sets their matches beside what chance would give. The
 * generators have fixed seeds, so the random histories are the same on every run.
 */
#include "analysis/backtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "analysis/frequency_counts.h"
#include "analysis/overdue_ratings.h"
#include "analysis/probability_laws.h"
#include "analysis/regression.h"
#include "archive/selection_state.h"
#include "fair_draws.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

// 312 draws of 1..5 with the bonus 6, then the two draws predicted.
std::vector<Draw> handMadeHistory() {
    // The long identical run makes the figures easy to work out by hand: before the first
    // prediction a number has either been drawn every time or not at all. The last argument is the
    // bonus.
    std::vector<Draw> history(kBacktestPast, makeDraw(1, 2, 3, 4, 5, 6));
    history.push_back(makeDraw(1, 2, 7, 8, 20, 30));
    history.push_back(makeDraw(3, 9, 7, 30, 1, 2));
    return history;
}

TEST(Backtest, PicksAndMatchesOfAHandMadeArchiveCountedByEye) {
    const std::vector<Draw> history = handMadeHistory();
    for (int bonus : {kBonusIncluded, kBonusExcluded}) {
        SCOPED_TRACE(bonus);
        PastRatings past(history, bonusOfCells(bonus));
        // Before draw 312: 1..5 (and 6 when the bonus counts) drawn every time, everything
        // else never; every series is flat, so every slope is 0 and the lowest numbers win.
        const bool six = bonus == kBonusIncluded;
        // The current draw is the index of the one to be predicted, so the first 312 draws, 0 to
        // 311, are already its past.
        EXPECT_EQ(past.draw(), 312);
        EXPECT_EQ(past.pick(Strategy::hot), (Pick{1, 2, 3, 4, 5}));
        // Ties go to the lowest number. Without the bonus, 6 has never been drawn either and so
        // joins the cold numbers.
        EXPECT_EQ(past.pick(Strategy::cold), six ? (Pick{7, 8, 9, 10, 11}) : (Pick{6, 7, 8, 9, 10}));
        EXPECT_EQ(past.pick(Strategy::overdue), past.pick(Strategy::cold));
        EXPECT_EQ(past.pick(Strategy::rising), (Pick{1, 2, 3, 4, 5}));
        past.moveOn();
        // Before draw 313: 1 and 2 still every time, 3..5 missed the newest draw, 7, 8
        // and 20 (and the bonus 30) were drawn only in it.
        EXPECT_EQ(past.pick(Strategy::hot), (Pick{1, 2, 3, 4, 5}));
        // The window has dropped one old draw and taken in draw 312. Now 7, 8 and 20 have a count
        // of 1 and drop out of the pick, which moves on to the next numbers never drawn. With the
        // bonus excluded, 6 is still at 0 and comes first.
        EXPECT_EQ(past.pick(Strategy::cold), six ? (Pick{9, 10, 11, 12, 13}) : (Pick{6, 9, 10, 11, 12}));
        EXPECT_EQ(past.pick(Strategy::overdue), past.pick(Strategy::cold));
        // Numbers seen only in the newest draw have a positive slope. The places left go to flat
        // series, lowest number first, while 3, 4 and 5 now slope downwards.
        EXPECT_EQ(past.pick(Strategy::rising), six ? (Pick{7, 8, 20, 30, 1}) : (Pick{7, 8, 20, 1, 2}));
        past.moveOn();
        EXPECT_TRUE(past.atEnd());
    }

    // Draw 312 is 1 2 7 8 20 and draw 313 is 3 9 7 30 1 (its bonus 2 never matches).
    struct Expected {
        Strategy strategy;
        int matches;
        // Indexed by the number of matches: {0, 1, 1, 0, 0, 0} is one draw with one match and one
        // draw with two.
        std::array<int, 6> distribution;
    };
    // The sums give the matches of the two draws in turn. Rising picks 1 to 5 and meets 1 and 2 in
    // the first draw, then picks 7, 8, 20, 30, 1 and meets 7, 30 and 1 in the second, hence 2 + 3.
    // The random strategy is not in this table.
    const Expected included[] = {{Strategy::hot, 2 + 2, {0, 0, 2, 0, 0, 0}},
                                 {Strategy::cold, 2 + 1, {0, 1, 1, 0, 0, 0}},
                                 {Strategy::overdue, 2 + 1, {0, 1, 1, 0, 0, 0}},
                                 {Strategy::rising, 2 + 3, {0, 0, 1, 1, 0, 0}}};
    const Backtest b = runBacktest(DrawArchive::fromHistory(history), Bonus::included);
    ASSERT_EQ(b.strategies.size(), 5u);
    for (const Expected& e : included) {
        const StrategyResult& r = b.strategies[static_cast<std::size_t>(e.strategy)];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.draws, 2);
        EXPECT_EQ(r.matches, e.matches);
        EXPECT_EQ(r.distribution, e.distribution);
        // Five picks against five drawn of 39 match 25/39 on average, so two draws give 50/39,
        // about 1.28.
        EXPECT_DOUBLE_EQ(r.expected, 50.0 / 39);
        ASSERT_EQ(r.runningExcess.size(), 2u);
        EXPECT_DOUBLE_EQ(r.runningExcess[1], e.matches - 50.0 / 39);
    }
    EXPECT_EQ(b.strategies[static_cast<std::size_t>(Strategy::rising)].distribution[3], 1);
    const Backtest excluded = runBacktest(DrawArchive::fromHistory(history), Bonus::excluded);
    // Without the bonus, 30 is not a rising number and 2 takes its place, so the second draw
    // matches only 7 and 1.
    EXPECT_EQ(excluded.strategies[static_cast<std::size_t>(Strategy::rising)].matches, 2 + 2);
}

TEST(Backtest, TheLawOfTheMatchesIsThatOfFairDraws) {
    const std::vector<Draw> history = handMadeHistory();
    const Backtest b = runBacktest(DrawArchive::fromHistory(history), Bonus::included);
    const std::vector<double> one = hypergeometricLaw(39, 5, 5);
    // The total over two independent draws follows the convolution of the law of one draw with
    // itself.
    const std::vector<double> two = convolve(one, one);
    for (const StrategyResult& r : b.strategies) {
        SCOPED_TRACE(r.name);
        // The p-value is the chance of this many matches or more.
        EXPECT_NEAR(r.pValue, upperTail(two, r.matches), 1e-15);
        EXPECT_NEAR(std::accumulate(r.expectedDistribution.begin(), r.expectedDistribution.end(), 0.0), 2.0, 1e-14);
        // One pick in C(39,5) = 575757 matches all five, and two draws double the expected count.
        EXPECT_NEAR(r.expectedDistribution[5], 2.0 / 575757, 1e-18);
    }
    EXPECT_EQ(b.firstDraw, 312);
    EXPECT_NEAR(b.matchVariance, 5 * (5.0 / 39) * (34.0 / 39) * (34.0 / 38), 1e-15);

    // An archive of exactly 312 draws predicts nothing.
    const Backtest none = runBacktest(DrawArchive::fromHistory(std::vector<Draw>(312, makeDraw(1, 2, 3, 4, 5, 6))), Bonus::included);
    EXPECT_EQ(none.strategies[0].draws, 0);
    // With nothing predicted the total is 0, and 0 or more matches is certain.
    EXPECT_EQ(none.strategies[0].pValue, 1.0);
    EXPECT_TRUE(none.strategies[0].runningExcess.empty());
}

TEST(Backtest, OnFairDrawsEveryStrategyMatchesByChanceAlone) {
    // No strategy can see the draw it predicts, so on fair draws its matches follow the
    // law of chance: the p-values, spread over the law's atoms, are uniform.
    constexpr int kArchives = 400;
    constexpr int kDraws = 400;
    // Of the 400 draws, 312 are past, so the law is that of the total over the 88 predicted.
    const std::vector<double> law = convolutionPower(hypergeometricLaw(39, 5, 5), kDraws - kBacktestPast);
    SplitMix64 generator(88);
    std::array<std::vector<double>, kStrategyCount> spread;
    for (int a = 0; a < kArchives; ++a) {
        const Backtest b = runBacktest(DrawArchive::fromHistory(test::fairDraws(generator, kDraws)),
                                       a % 2 == 0 ? Bonus::included : Bonus::excluded, static_cast<std::uint64_t>(a) * 1000);
        for (std::size_t s = 0; s < kStrategyCount; ++s) {
            const int m = b.strategies[s].matches;
            EXPECT_DOUBLE_EQ(b.strategies[s].pValue, upperTail(law, m));
            // Match totals are whole numbers, so the plain p-values come in steps and could not be
            // uniform. Adding a random share of the chance of exactly m to the chance of more than
            // m fills those steps evenly.
            spread[s].push_back(upperTail(law, m + 1) + generator.unit() * law[static_cast<std::size_t>(m)]);
        }
    }
    for (std::size_t s = 0; s < kStrategyCount; ++s)
        EXPECT_LT(test::uniformDistance(spread[s]), test::uniformDistanceAtOnePerMille(kArchives)) << s;
}

TEST(Backtest, TheRandomStrategyIsTheProgramsPickAtAFixedTime) {
    SplitMix64 generator(31);
    const std::vector<Draw> history = test::fairDraws(generator, 400);
    PastRatings past(history, Bonus::included);
    // Moves from draw 312 to draw 352, the same number as the hundredths in the time below. The
    // two must agree for the picks to be equal.
    for (int i = 0; i < 40; ++i) past.moveOn();
    SelectionState state;
    drawRandomPick(state, TimeOfDay{0, 0, 3, 52});  // 352 hundredths past midnight
    const Pick pick = past.pick(Strategy::random);
    for (std::size_t i = 0; i < pick.size(); ++i) EXPECT_EQ(pick[i], state.randomPick[i]);
}

// The figures an archive ending just before `draw` shows in its own analyses, ranked as
// the strategies rank them.
Pick rankedByFigures(const std::array<double, kNumbers + 1>& figure, bool highest) {
    std::vector<int> numbers(kNumbers);
    std::iota(numbers.begin(), numbers.end(), 1);
    // The stable sort on numbers already in ascending order puts the lower number first among
    // equal figures, as the strategies do. Both comparisons are strict, which the sort requires.
    std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) {
        return highest ? figure[static_cast<std::size_t>(a)] > figure[static_cast<std::size_t>(b)]
                       : figure[static_cast<std::size_t>(a)] < figure[static_cast<std::size_t>(b)];
    });
    return Pick{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
}

TEST(Backtest, MovingAlongGivesTheFiguresOfTheAnalysesThemselves) {
    SplitMix64 generator(1995);
    const std::vector<Draw> history = test::fairDraws(generator, 720);
    for (int bonus : {kBonusIncluded, kBonusExcluded}) {
        PastRatings past(history, bonusOfCells(bonus));
        // Must stay in ascending order, because the ratings cannot move back. 312 tests the
        // starting figures before any move, and 719 is the last draw of the 720.
        for (int d : {312, 313, 443, 625, 719}) {
            SCOPED_TRACE(testing::Message() << "bonus count " << bonus << ", draw " << d);
            while (past.draw() < d) past.moveOn();
            // Holds draws 0 to d - 1, so the draw to be predicted is left out, just as it is for
            // the ratings.
            const DrawArchive before = DrawArchive::fromHistory({history.begin(), history.begin() + d});
            const FrequencyCounts counts = computeFrequencyCounts(before, Span::past312, bonusOfCells(bonus));
            const OverdueRatings overdue = computeOverdueRatings(before, bonusOfCells(bonus));
            const std::array<double, kNumbers + 1> ratings = past.overdueRatings();
            std::array<double, kNumbers + 1> countFigure{}, slopeFigure{};
            for (int n = 1; n <= kNumbers; ++n) {
                const auto i = static_cast<std::size_t>(n);
                EXPECT_EQ(past.counts()[i], counts.counts[i]) << n;
                EXPECT_EQ(ratings[i], overdue.rawRating[i]) << n;
                const double slope = regressWindow(buildOccurrenceSeries(before, n, bonusOfCells(bonus)), Span::past312).slope;
                // Counts and ratings must agree exactly, but the slope is a computed fraction and
                // is allowed a tiny rounding difference.
                EXPECT_NEAR(past.slope(n), slope, 1e-15) << n;
                countFigure[i] = counts.counts[i];
                slopeFigure[i] = slope;
            }
            // The picks are checked as well as the figures, so a wrong ranking or tie-break shows
            // even when the figures agree.
            EXPECT_EQ(past.pick(Strategy::hot), rankedByFigures(countFigure, true));
            EXPECT_EQ(past.pick(Strategy::cold), rankedByFigures(countFigure, false));
            EXPECT_EQ(past.pick(Strategy::overdue), rankedByFigures(overdue.rawRating, true));
            EXPECT_EQ(past.pick(Strategy::rising), rankedByFigures(slopeFigure, true));
        }
    }
}

}  // namespace
}  // namespace kesto5
